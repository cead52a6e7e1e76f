# Fails when the game player (PLAYER) needs, before main, a library it is meant to load at first
# use: a function of the library that the engine has begun to call and app/player/*Loader.cpp
# does not define yet.
execute_process(COMMAND readelf -d ${PLAYER} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${PLAYER}")
endif()
foreach(lib libcurl libssl libcrypto libzip libsndfile libfreetype libogg libtheoradec libpcre2-8 libpcre2-16
            libstb libz libbz2)
  if(dynamic MATCHES "NEEDED[^\n]*\\[${lib}\\.so")
    message(FATAL_ERROR "${PLAYER} needs ${lib} before main: define the new ${lib} functions in app/player")
  endif()
endforeach()
