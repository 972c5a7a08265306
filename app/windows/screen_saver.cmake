# Tamberlo.scr, the screen saver, beside tamberlo.exe with the same icon
# and manifest.
set(TAMBERLO_SAVER_RC ${CMAKE_CURRENT_BINARY_DIR}/saver.rc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/saver.rc.in ${TAMBERLO_SAVER_RC} @ONLY)
set_source_files_properties(${TAMBERLO_SAVER_RC} PROPERTIES
    OBJECT_DEPENDS "${TAMBERLO_ICON};${TAMBERLO_MANIFEST};${PROJECT_SOURCE_DIR}/platform/win32/saver_dialog.rc;${PROJECT_SOURCE_DIR}/platform/win32/saver_dialog_ids.h")

add_executable(tamberlo_scr WIN32 ${CMAKE_CURRENT_LIST_DIR}/saver_main.cpp ${TAMBERLO_SAVER_RC})
target_link_libraries(tamberlo_scr PRIVATE tamberlo_saver_platform)
target_link_options(tamberlo_scr PRIVATE -municode)
set_target_properties(tamberlo_scr PROPERTIES OUTPUT_NAME Tamberlo SUFFIX .scr
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
