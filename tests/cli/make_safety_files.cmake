# Lays out the folder the CLI tests of map safety run in, afresh each time
# so that no map of an earlier run passes for this run's:
#   strip.png strip.gif strip.bmp separate.png   copies of the test pictures
#   link.png -> strip.png                        a symbolic link
#   hard.png                                     a hard link of strip.png
#   sub/  linkdir -> sub                         a folder and a link to it
#   dir/a.bmp                                    a picture in a folder
#   maps/                                        empty
#   old/current.png old/potential.png            earlier files of maps' names
# PICTURES is the folder of the test pictures, DIR the one to lay out.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR}/sub ${DIR}/dir ${DIR}/maps ${DIR}/old)
file(COPY ${PICTURES}/strip.png ${PICTURES}/strip.gif ${PICTURES}/strip.bmp ${PICTURES}/separate.png
     DESTINATION ${DIR})
file(COPY_FILE ${PICTURES}/strip.bmp ${DIR}/dir/a.bmp)
file(COPY_FILE ${PICTURES}/strip.gif ${DIR}/old/current.png)
file(COPY_FILE ${PICTURES}/strip.bmp ${DIR}/old/potential.png)
file(CREATE_LINK strip.png ${DIR}/link.png SYMBOLIC)
file(CREATE_LINK ${DIR}/strip.png ${DIR}/hard.png)
file(CREATE_LINK sub ${DIR}/linkdir SYMBOLIC)
