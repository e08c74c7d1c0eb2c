# Makes the manual page lumo.6 from what `lumo --help` prints, so that the two never disagree.
# cmake -DPROGRAM=path/to/lumo -DVERSION=x.y.z -DOUT=lumo.6 -P man_page.cmake
#
# The help text's form: the first line "usage: lumo SYNOPSIS", then the description up to the
# first empty line (its first sentence is the name line), then sections: a line "Name:" opens one, "  --option ARG   text" (two
# spaces, the entry, two or more spaces, its text) is an entry, and a line indented further
# goes on with the entry before it.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${result}")
endif()

# troff: a backslash is written \e, a minus sign \-, and a line may not begin with a dot or an
# apostrophe (a request).
function(roff text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(page "")
set(state "synopsis")
set(description "")
foreach(line IN LISTS lines)
  if(state STREQUAL "synopsis")
    string(REGEX REPLACE "^usage: lumo *" "" synopsis "${line}")
    roff("${synopsis}" synopsis)
    set(state "description")
  elseif(state STREQUAL "description")
    if(line STREQUAL "")
      roff("${description}" description)
      # The name line is the description's first sentence.
      string(REGEX REPLACE "\\..*$" "" summary "${description}")
      string(SUBSTRING "${summary}" 0 1 first)
      string(TOLOWER "${first}" first)
      string(SUBSTRING "${summary}" 1 -1 rest)
      string(APPEND page ".TH LUMO 6 \"\" \"lumo ${VERSION}\" \"Games\"\n"
                         ".SH NAME\nlumo \\- ${first}${rest}\n"
                         ".SH SYNOPSIS\n.B lumo\n${synopsis}\n"
                         ".SH DESCRIPTION\n${description}\n")
      set(state "sections")
    else()
      string(STRIP "${line}" line)
      string(APPEND description "${description_sep}${line}")
      set(description_sep " ")
    endif()
  elseif(line MATCHES "^([^ ].*):$")
    string(TOUPPER "${CMAKE_MATCH_1}" heading)
    if(heading STREQUAL "EXIT CODES")
      set(heading "EXIT STATUS")
    endif()
    string(APPEND page ".SH ${heading}\n")
  elseif(line MATCHES "^  ([^ ]+( [^ ]+)*)  +([^ ].*)$")
    roff("${CMAKE_MATCH_1}" entry)
    roff("${CMAKE_MATCH_3}" text)
    string(APPEND page ".TP\n.B ${entry}\n${text}\n")
  elseif(line MATCHES "^   +([^ ].*)$")
    roff("${CMAKE_MATCH_1}" text)
    string(APPEND page "${text}\n")
  elseif(NOT line STREQUAL "")
    roff("${line}" text)
    string(APPEND page ".PP\n${text}\n")
  endif()
endforeach()
file(WRITE "${OUT}" "${page}")
