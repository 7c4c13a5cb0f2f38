# Runs korvinta-cli as a user would and compares the files it writes byte for byte.
# Expects CLI, DATA (tests/data) and WORK (a scratch folder); EMULATOR runs a cross-built CLI.
function(run_cli expected_rc)
    execute_process(COMMAND ${EMULATOR} "${CLI}" ${ARGN}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REPLACE "\r\n" "\n" err "${err}")  # Windows writes its text-mode line ends
    if(NOT rc EQUAL expected_rc)
        message(FATAL_ERROR "korvinta-cli ${ARGN}: exit ${rc}, expected ${expected_rc}\n${out}${err}")
    endif()
    set(cli_err "${err}" PARENT_SCOPE)
endfunction()

function(expect_same_file written expected)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${written}" "${expected}"
                    RESULT_VARIABLE differ)
    if(differ)
        message(FATAL_ERROR "${written} differs from ${expected}")
    endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(COPY "${DATA}/hierarchy/" DESTINATION "${WORK}")

run_cli(0 "${WORK}/board.pro")
expect_same_file("${WORK}/board.txt" "${DATA}/expected/board.txt")
expect_same_file("${WORK}/board.csv" "${DATA}/expected/board.txt")
if(NOT cli_err MATCHES "Открыт файл: board.pro\nОткрыт файл: board.sch\nОткрыт файл: channel.sch\n")
    message(FATAL_ERROR "unexpected status and log:\n${cli_err}")
endif()
if(NOT cli_err MATCHES "\nНе найден файл листа: missing.sch\n")
    message(FATAL_ERROR "no word of the missing sheet:\n${cli_err}")
endif()

file(REMOVE "${WORK}/board.txt" "${WORK}/board.csv")
run_cli(0 --no-merge --sort-column 1 --separator "|" --no-txt "${WORK}/board.pro")
expect_same_file("${WORK}/board.csv" "${DATA}/expected/board-no-merge.csv")
if(EXISTS "${WORK}/board.txt")
    message(FATAL_ERROR "--no-txt wrote board.txt")
endif()

# The spreadsheet form changes the csv file only.
run_cli(0 --csv-for-spreadsheets --separator ", " "${WORK}/board.pro")
expect_same_file("${WORK}/board.csv" "${DATA}/expected/board-spreadsheet.csv")
run_cli(0 --csv-for-spreadsheets "${WORK}/board.pro")
expect_same_file("${WORK}/board.txt" "${DATA}/expected/board.txt")

file(WRITE "${WORK}/unannotated.sch" "EESchema Schematic File Version 4\n$Comp\nF 0 \"R?\" H 0 0\nF 1 \"10k\" H 0 0\n$EndComp\n$Comp\nF 0 \"R1\" H 0 0\nF 1 \"10k\" H 0 0\n$EndComp\n")
run_cli(1 "${WORK}/unannotated.sch")
if(NOT cli_err MATCHES "\"\" is an invalid integer")
    message(FATAL_ERROR "unexpected error text:\n${cli_err}")
endif()

run_cli(1 "${WORK}/missing.pro")
if(NOT cli_err MATCHES "no schematic \"${WORK}/missing.sch\"")
    message(FATAL_ERROR "unexpected message for a missing design:\n${cli_err}")
endif()

file(COPY "${DATA}/kicad8/" DESTINATION "${WORK}/kicad8")
run_cli(0 "${WORK}/kicad8/board.kicad_pro")
expect_same_file("${WORK}/kicad8/board.txt" "${DATA}/expected/kicad8-board.txt")
expect_same_file("${WORK}/kicad8/board.csv" "${DATA}/expected/kicad8-board.txt")

file(WRITE "${WORK}/broken.kicad_sch" "(kicad_sch (version 20231120)\n  (symbol (lib_id \"Device:R\")\n")
run_cli(1 "${WORK}/broken.kicad_sch")
if(NOT cli_err MATCHES "Неверный формат файла \"${WORK}/broken.kicad_sch\" \\(строка 2\\)")
    message(FATAL_ERROR "unexpected error text:\n${cli_err}")
endif()
if(EXISTS "${WORK}/broken.txt" OR EXISTS "${WORK}/broken.csv")
    message(FATAL_ERROR "a malformed schematic gave table files")
endif()

# A file that is no schematic fails and leaves nothing beside it.
file(WRITE "${WORK}/LICENSE" "MIT License\n")
run_cli(1 "${WORK}/LICENSE")
if(NOT cli_err MATCHES "Файл \"${WORK}/LICENSE\" не является схемой KiCad")
    message(FATAL_ERROR "unexpected error text:\n${cli_err}")
endif()
if(EXISTS "${WORK}/LICENSE.txt" OR EXISTS "${WORK}/LICENSE.csv")
    message(FATAL_ERROR "a file that is no schematic gave table files")
endif()

# A folder whose name has Cyrillic letters and spaces, named as Windows names it, and a separator
# beyond ASCII: both reach the program and its files as UTF-8.
set(folder "${WORK}/Мои проекты/плата 1")
file(COPY "${DATA}/hierarchy/" DESTINATION "${folder}")
set(windows_folder "${folder}")
if(EMULATOR)
    string(REPLACE "/" "\\" windows_folder "Z:${folder}")
endif()
run_cli(0 --no-merge --sort-column 1 --separator "¦" --no-txt "${windows_folder}/board.pro")
file(READ "${DATA}/expected/board-no-merge.csv" expected)
string(REPLACE "|" "¦" expected "${expected}")
file(READ "${folder}/board.csv" written)
if(NOT written STREQUAL expected)
    message(FATAL_ERROR "board.csv in a Cyrillic folder:\n${written}\nexpected:\n${expected}")
endif()
if(NOT cli_err MATCHES "Открыт файл: board.pro\nОткрыт файл: board.sch\nОткрыт файл: channel.sch\n")
    message(FATAL_ERROR "unexpected log for a design in a Cyrillic folder:\n${cli_err}")
endif()
run_cli(1 "${windows_folder}/нет.pro")
string(FIND "${cli_err}" "no schematic \"${windows_folder}/нет.sch\"" at)
if(at EQUAL -1)
    message(FATAL_ERROR "unexpected message for a missing design in a Cyrillic folder:\n${cli_err}")
endif()

run_cli(2 --sort-column 4 "${WORK}/board.pro")
run_cli(2)
file(REMOVE_RECURSE "${WORK}")
