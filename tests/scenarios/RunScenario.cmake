# Plays one scenario through the program: NAME.txt, or NAME-1.txt, NAME-2.txt, ... in
# order, each a fresh run of the program on the same data directory (a returning player).
#   cmake -DMORAVI=... -DDIR=... -DNAME=... -DWORK=... -P RunScenario.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB parts ${DIR}/${NAME}.txt ${DIR}/${NAME}-*.txt)
list(SORT parts)
if(NOT parts)
    message(FATAL_ERROR "no scenario ${NAME} in ${DIR}")
endif()
foreach(part ${parts})
    # A line "# options: ARGS" adds options of the program to this part's run
    # ("# options: --open talk:3").
    file(STRINGS ${part} options REGEX "^# options: ")
    string(REGEX REPLACE "^# options: " "" options "${options}")
    separate_arguments(options UNIX_COMMAND "${options}")
    execute_process(
        COMMAND ${MORAVI} --script ${part} --data-dir ${WORK}/data --port 0 --seed 7
                --start-time 2024-04-01T10:00:00 ${options}
        WORKING_DIRECTORY ${WORK}
        RESULT_VARIABLE rc
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err)
    file(WRITE ${WORK}/last.log "${err}")
    if(NOT rc EQUAL 0)
        # The program's own lines, not the game's log.
        string(REGEX MATCHALL "(^|\n)moravi: [^\n]*" verdict "${err}")
        message(FATAL_ERROR "${part} failed (exit ${rc}):${verdict}\n(log: ${WORK}/last.log)")
    endif()
    message(STATUS "${part}: passed")
endforeach()
