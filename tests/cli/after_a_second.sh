#!/bin/sh
# after_a_second.sh SIGNAL COMMAND...: runs the command and sends it the
# signal a second later, as a user's Ctrl+C or a service manager's stop;
# exits with the command's code.
signal=$1
shift
"$@" &
pid=$!
sleep 1
kill -"$signal" "$pid"
wait "$pid"
