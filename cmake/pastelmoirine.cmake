# How uic writes a form: its connections between Qt's own classes as pointers
# to members, which the compiler checks, and no binding of handlers by their
# names. A window binds its controls to its own handlers in code, right after
# setupUi (uic would name the form's Qt base class as the handler's owner).
set(PM_UIC_OPTIONS --connections pmf --no-autoconnection)

# Every source folder is a static library made of the .cpp/.h/.ui files it
# holds, so adding a class or a form never means editing a list of files.
function(pm_add_library target)
    cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
    file(GLOB cpps CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(cpps)
        # The moc step only watches the files it read last time. This listing
        # changes whenever a file is added or removed, and the moc step reads
        # it, so a new class gets its moc without a clean build.
        set(listing ${CMAKE_CURRENT_BINARY_DIR}/${target}_files.h)
        list(JOIN cpps "\n// " cpp_lines)
        list(JOIN headers "\n// " header_lines)
        file(CONFIGURE OUTPUT ${listing} CONTENT "// ${cpp_lines}\n// ${header_lines}\n")
        # The folder's forms become ui_<name>.h in its build folder, public to
        # the library's users. As sources of the library they are known to be
        # generated, so a changed form rebuilds what includes it in the same
        # pass.
        file(GLOB forms CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
        set(form_headers)
        if(forms)
            qt6_wrap_ui(form_headers ${forms} OPTIONS ${PM_UIC_OPTIONS})
            set_property(GLOBAL APPEND PROPERTY PM_FORM_TARGETS ${target})
        endif()
        add_library(${target} STATIC ${cpps} ${headers} ${listing} ${form_headers})
        target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
        target_link_libraries(${target} PUBLIC ${ARG_LINK})
    else()
        # A folder whose classes are not written yet still has its target.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${ARG_LINK})
    endif()
endfunction()

# One QtTest executable per tests/<folder>/tst_<what>.cpp, registered with CTest.
function(pm_add_tests folder)
    cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/tst_*.cpp)
    # A folder's own forms (tests/<folder>/<name>.ui) become ui_<name>.h in a
    # build folder of their own, a source of every test of the folder.
    file(GLOB forms CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.ui)
    set(form_dir ${CMAKE_CURRENT_BINARY_DIR}/${folder}_forms)
    set(form_headers)
    foreach(ui IN LISTS forms)
        get_filename_component(form ${ui} NAME_WE)
        set(header ${form_dir}/ui_${form}.h)
        add_custom_command(OUTPUT ${header}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${form_dir}
            COMMAND Qt6::uic ${PM_UIC_OPTIONS} -o ${header} ${ui}
            DEPENDS ${ui} Qt6::uic VERBATIM)
        list(APPEND form_headers ${header})
    endforeach()
    if(form_headers)
        add_custom_target(${folder}_form_headers DEPENDS ${form_headers})
        set_property(GLOBAL APPEND PROPERTY PM_FORM_TARGETS ${folder}_form_headers)
    endif()
    foreach(src IN LISTS tests)
        get_filename_component(name ${src} NAME_WE)
        set(target ${folder}_${name})
        add_executable(${target} ${src} ${form_headers})
        target_include_directories(${target} PRIVATE ${form_dir})
        target_link_libraries(${target} PRIVATE pm_testlib ${ARG_LINK})
        target_compile_definitions(${target} PRIVATE PM_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                   PM_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${folder}/data")
        add_test(NAME ${folder}/${name} COMMAND ${target})
        # A program that skipped a test and failed none shows as skipped, not as passed.
        set_tests_properties(${folder}/${name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
            SKIP_REGULAR_EXPRESSION "Totals: [0-9]+ passed, 0 failed, [1-9][0-9]* skipped"
            TIMEOUT 300)
    endforeach()
endfunction()
