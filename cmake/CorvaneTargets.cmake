# corvane_add_library(<folder> <link libraries...>)
# Builds every source of the top-level folder <folder> (and the forms its
# classes use) into the static library corvane_<folder>.
function(corvane_add_library folder)
    cmake_parse_arguments(L "" "" "EXTRA_FOLDERS" ${ARGN})
    set(globs)
    foreach(f ${folder} ${L_EXTRA_FOLDERS})
        list(APPEND globs ${CMAKE_SOURCE_DIR}/${f}/*.cpp ${CMAKE_SOURCE_DIR}/${f}/*.h)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${globs})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/app/main.cpp)
    set(target corvane_${folder})
    if(NOT sources)
        set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    add_library(${target} STATIC ${sources})
    set(includes ${CMAKE_SOURCE_DIR})
    foreach(f ${folder} ${L_EXTRA_FOLDERS})
        list(APPEND includes ${CMAKE_SOURCE_DIR}/${f})
    endforeach()
    # The generated form headers (ui_*.h) are reachable from code that uses
    # the library's dialogs, tests included.
    target_include_directories(${target} PUBLIC ${includes} ${CMAKE_BINARY_DIR}/${target}_autogen/include)
    target_link_libraries(${target} PUBLIC ${L_UNPARSED_ARGUMENTS})
    set_target_properties(${target} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/forms)
endfunction()

# corvane_add_test(<area> <name> [LIBS libs...] [ENV vars...] [GL] [WEBENGINE]
#                  [SCREENS screen...] [SHARES n] [RELEASE_ONLY])
# One Qt Test executable tests/<area>/<name>.cpp, run by CTest. Tests run
# offscreen, in C locale and a time zone with daylight saving unless ENV says
# otherwise; GL tests run on the X server that scripts/test starts; WEBENGINE
# tests get the settings the web engine needs headless. SCREENS runs the
# test once on each screen named, as <area>_<name>_<screen>: "offscreen", or
# an X server of its own of a size "WxH", with a window manager framing the
# windows as on a desktop where it is "WxH-wm". SHARES runs a test of many
# independent functions as n entries <area>_<name>_<k>of<n>, each every n-th
# function (scripts/testshare). RELEASE_ONLY: see below.
function(corvane_add_test area name)
    cmake_parse_arguments(T "GL;WEBENGINE;RELEASE_ONLY" "SHARES" "LIBS;ENV;SOURCES;SCREENS" ${ARGN})
    set(target ${area}_${name})
    corvane_add_test_executable(${area} ${name} "${T_LIBS}" "${T_SOURCES}")
    if(NOT T_SCREENS AND T_SHARES GREATER 1)
        foreach(k RANGE 1 ${T_SHARES})
            add_test(NAME ${target}_${k}of${T_SHARES} COMMAND ${CMAKE_SOURCE_DIR}/scripts/testshare ${k} ${T_SHARES}
                                                                $<TARGET_FILE:${target}>)
            corvane_test_environment(${target}_${k}of${T_SHARES} "${T_GL}" "${T_WEBENGINE}" "${T_ENV}")
            corvane_test_labels(${target}_${k}of${T_SHARES} "${T_RELEASE_ONLY}")
        endforeach()
        return()
    endif()
    if(NOT T_SCREENS)
        add_test(NAME ${target} COMMAND ${target})
        corvane_test_environment(${target} "${T_GL}" "${T_WEBENGINE}" "${T_ENV}")
        corvane_test_labels(${target} "${T_RELEASE_ONLY}")
        return()
    endif()
    foreach(screen ${T_SCREENS})
        if(screen STREQUAL "offscreen")
            add_test(NAME ${target}_${screen} COMMAND ${target})
            corvane_test_environment(${target}_${screen} OFF "${T_WEBENGINE}" "${T_ENV}")
            continue()
        endif()
        string(REGEX REPLACE "-wm$" "" size ${screen})
        set(wm)
        if(NOT size STREQUAL screen)
            set(wm --wm)
        endif()
        add_test(NAME ${target}_${screen} COMMAND ${CMAKE_SOURCE_DIR}/scripts/xsession ${size} ${wm}
                                                  $<TARGET_FILE:${target}>)
        corvane_test_environment(${target}_${screen} ON "${T_WEBENGINE}" "${T_ENV}")
        # Each start waits for a window manager and a display that a busy
        # machine serves slowly: the limit only catches a hang.
        set_tests_properties(${target}_${screen} PROPERTIES TIMEOUT 2400)
        if(wm)
            # A window manager's screen runs in the sanitizer build too (see
            # corvane_test_labels). It spends most of its time waiting on its
            # display: started before the others, its waits overlap their work
            # in place of adding to the run's length.
            set_tests_properties(${target}_${screen} PROPERTIES COST 10000)
        else()
            corvane_test_labels(${target}_${screen} "${T_RELEASE_ONLY}")
        endif()
    endforeach()
endfunction()

# One more run of a registered test under `locale` (de_DE, fa_IR, ...), its
# other settings kept: "<test>_<locale>".
function(corvane_add_locale_run test locale)
    get_test_property(${test} ENVIRONMENT env)
    list(FILTER env EXCLUDE REGEX "^(LC_ALL|LANG)=")
    add_test(NAME ${test}_${locale} COMMAND ${test})
    set_tests_properties(${test}_${locale} PROPERTIES
        ENVIRONMENT "${env};LC_ALL=${locale}.UTF-8;LANG=${locale}.UTF-8" TIMEOUT 300)
endfunction()

# Which tests the sanitizer build runs. AddressSanitizer and
# UndefinedBehaviorSanitizer find faults of memory and arithmetic: the index
# walks of the readers, the calculations, Visualise and the exports, the
# views that hand points and labels to the plot libraries, and the tests fed
# damaged or generated input. Those run in both builds. A test that only
# places windows on screens of their own and asks the window manager where
# they went (RELEASE_ONLY) walks no data of the program's own that the other
# tests leave out, spends its time waiting for a display and a window manager,
# and each start of its windows costs several times as much under the
# sanitizers: scripts/test's sanitizer run leaves its screens without a window
# manager out (label "release-only"), and the Release run, which runs every
# test, runs them. Its window managers' screens run in both: there the
# program and the test answer reports that come in from the event loop, long
# after the code that prepared the answer, and a reference kept past its
# scope reads a dead stack slot that a Release build passes by luck.
function(corvane_test_labels test release_only)
    if(release_only)
        set_tests_properties(${test} PROPERTIES LABELS release-only)
    endif()
endfunction()

function(corvane_add_test_executable area name libs sources)
    set(target ${area}_${name})
    add_executable(${target} ${CMAKE_SOURCE_DIR}/tests/${area}/${name}.cpp ${sources})
    if(NOT libs)
        set(libs ${CORVANE_AREA_LIB_${area}})
    endif()
    target_link_libraries(${target} PRIVATE ${libs} corvane_testsupport Qt5::Test)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    # Tests read the samples and texts of the resource folder.
    add_dependencies(${target} corvane_resource_folder)
endfunction()

function(corvane_test_environment test gl webengine extra)
    # AddressSanitizer holds back 256 MB of freed memory by default before
    # giving any of it out again, so a test that builds windows touches
    # fresh pages all along: a busy machine pays for each in a page fault,
    # which made up much of a window test's time. A quarter of that still
    # holds what a window frees over several paints of a whole screen, where
    # a pointer kept past its object's end is used; a window test takes about
    # a quarter less processor time.
    set(env "LC_ALL=C.UTF-8" "TZ=Europe/Brussels"
        "CORVANE_RESOURCE_DIR=${CORVANE_RESOURCE_DIR}" "CORVANE_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data"
        "ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=64" "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    if(gl)
        list(APPEND env "QT_QPA_PLATFORM=xcb" "CORVANE_REQUIRE_GL=1")
    else()
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    if(webengine)
        list(APPEND env "QT_QUICK_BACKEND=software" "QTWEBENGINE_DISABLE_SANDBOX=1")
    endif()
    list(APPEND env ${extra})
    # GL tests draw with a software renderer and take minutes when every core
    # is busy with other tests; the limits only catch a hang.
    set(timeout 600)
    if(gl)
        set(timeout 1200)
    endif()
    # The toolkit stops a test function after 5 minutes by default, which a
    # table of windows on a busy machine can overrun: it stops one only just
    # before the test's own limit, still dumping the stacks of a hang.
    math(EXPR function_timeout "(${timeout} - 30) * 1000")
    list(APPEND env "QTEST_FUNCTION_TIMEOUT=${function_timeout}")
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${timeout})
endfunction()
