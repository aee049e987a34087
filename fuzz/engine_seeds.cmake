# Seeds of fuzz_engines, written as text into ENGINE_SEEDS: the first
# character picks the width ('3' 4, '7' 8, '?' 16, 'G' 24 pixels), every
# further one is a pixel, row after row: '0' insulator, '2' and '4'
# conductor, '6' red and '7' blue terminal.
file(REMOVE_RECURSE ${ENGINE_SEEDS})
function(engine_seed name width)
  string(JOIN "" pixels ${ARGN})
  file(WRITE ${ENGINE_SEEDS}/${name} "${width}${pixels}")
endfunction()

string(REPEAT "6222222222222227" 16 strip)
engine_seed(strip ? ${strip})
# A block with holes and, inside a ring of insulator, a floating island.
engine_seed(island ?
  6222222222222227 6220022222222227 6220022220000027 6222222220222027
  6222222220242027 6222222220222027 6222222220000027 6222220022222227
  6222220022222227 6222222222222227)
# Two pieces between the terminals, one touching only red, one no terminal.
engine_seed(pieces 7
  62222227 00000000 62224000 00000000 02220000 02420000)
# Terminals touching each other and a square between them.
engine_seed(touching 3 6720 6270 0000)
# A wide sheet with terminals scattered through it.
engine_seed(scattered G
  222222222222222222222222 222622222222222222227222 222222224222222222222222
  222222222222222222222222 222222222262222222222222 222272222222222222222222
  222222222222222222222222 222222222222222242222222 622222222222222222222227)
