# corvane_add_library(<folder> <link libraries...>)
# Builds every source of the top-level folder <folder> (and the forms its
# classes use) into the static library corvane_<folder>.
function(corvane_add_library folder)
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/app/main.cpp)
    set(target corvane_${folder})
    if(NOT sources)
        set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${folder})
    target_link_libraries(${target} PUBLIC ${ARGN})
    set_target_properties(${target} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/forms)
endfunction()

# corvane_add_test(<area> <name> [LIBS libs...] [ENV vars...] [GL] [WEBENGINE])
# One Qt Test executable tests/<area>/<name>.cpp, run by CTest. Tests run
# offscreen, in C locale and a time zone with daylight saving unless ENV says
# otherwise; GL tests need the X server that scripts/test starts.
function(corvane_add_test area name)
    cmake_parse_arguments(T "GL;WEBENGINE" "" "LIBS;ENV;SOURCES" ${ARGN})
    set(target ${area}_${name})
    add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp ${T_SOURCES})
    if(NOT T_LIBS)
        set(T_LIBS corvane_${area})
    endif()
    target_link_libraries(${target} PRIVATE ${T_LIBS} corvane_testsupport Qt5::Test)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${target} COMMAND ${target})
    set(env "LC_ALL=C.UTF-8" "TZ=Europe/Brussels"
        "CORVANE_RESOURCE_DIR=${CORVANE_RESOURCE_DIR}" "CORVANE_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data"
        "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0" "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    if(T_GL)
        list(APPEND env "QT_QPA_PLATFORM=xcb")
    else()
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    if(T_WEBENGINE)
        list(APPEND env "QT_QUICK_BACKEND=software" "QTWEBENGINE_DISABLE_SANDBOX=1")
    endif()
    list(APPEND env ${T_ENV})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
