# What a Windows user installs: an installer, quillmere-<version>-win64.exe
# (CPack's NSIS generator, with Debian's makensis), and a portable
# quillmere-<version>-win64.zip with the same files. Both hold the program,
# the Qt DLLs and the platform plugin it loads, and the MinGW-w64 run-time
# DLLs, beside it in bin/, where Windows looks for a program's DLLs first and
# Qt for its plugins (platforms/). The installer adds a Start-menu entry and
# an uninstaller, which removes all it installed. There is no windeployqt
# (Debian has no Qt tools for Windows): the list is the program's own.
# `cmake --build build-windows --target package` builds both.
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
              ${QUILLMERE_MINGW_RUNTIME}
        DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
        DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VENDOR "Quillmere developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "A rational bicubic Bezier surface patch in orthographic axonometry")
set(CPACK_PACKAGE_FILE_NAME quillmere-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Quillmere)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Quillmere)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The Start-menu entry: bin\quillmere.exe under the program's name.
set(CPACK_PACKAGE_EXECUTABLES quillmere Quillmere)
set(CPACK_NSIS_PACKAGE_NAME Quillmere)
set(CPACK_NSIS_DISPLAY_NAME Quillmere)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_INSTALLED_ICON_NAME ${CMAKE_INSTALL_BINDIR}\\quillmere.exe)
# The program's icon (data/CMakeLists.txt) on the installer and uninstaller.
set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/data/icons/quillmere.ico)
set(CPACK_NSIS_MUI_UNIICON ${CPACK_NSIS_MUI_ICON})
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# A 64-bit installer and uninstaller, like the program: Windows on x86-64 runs
# either, but Wine without its 32-bit part (Debian's wine64 alone) only these.
find_program(MAKENSIS makensis REQUIRED)
set(CPACK_NSIS_EXECUTABLE ${PROJECT_SOURCE_DIR}/cmake/makensis-amd64.sh)
# The zip unpacks into one folder of the same name.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Scene files (*.quillmere) open with the program and show its icon: the
# extension names the class Quillmere.Scene, for all users where the
# installer runs as an administrator (SHCTX), else for the user alone.
# Explorer learns of the change at once (SHChangeNotify, SHCNE_ASSOCCHANGED).
string(CONFIGURE [=['"$INSTDIR\@CMAKE_INSTALL_BINDIR@\quillmere.exe" "%1"']=] scene_open_command
       @ONLY)
string(CONFIGURE [=[
  WriteRegStr SHCTX "Software\Classes\.quillmere" "" "Quillmere.Scene"
  WriteRegStr SHCTX "Software\Classes\Quillmere.Scene" "" "Quillmere scene"
  WriteRegStr SHCTX "Software\Classes\Quillmere.Scene\DefaultIcon" "" "$INSTDIR\@CMAKE_INSTALL_BINDIR@\quillmere.exe,0"
  WriteRegStr SHCTX "Software\Classes\Quillmere.Scene\shell\open\command" "" @scene_open_command@
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
]=] CPACK_NSIS_EXTRA_INSTALL_COMMANDS @ONLY)
# The uninstaller removes the association only while it is still this
# installation's: another folder's installation, or another program, may
# have taken the class or the extension since, and keeps it. Then the
# vendor's key too once it holds no other program; first the program's own,
# which CPack removes only after this.
string(CONFIGURE [=[
  ReadRegStr $0 SHCTX "Software\Classes\Quillmere.Scene\shell\open\command" ""
  StrCmp $0 @scene_open_command@ 0 scene_class_kept
    DeleteRegKey SHCTX "Software\Classes\Quillmere.Scene"
    ReadRegStr $0 SHCTX "Software\Classes\.quillmere" ""
    StrCmp $0 "Quillmere.Scene" 0 scene_extension_kept
      DeleteRegValue SHCTX "Software\Classes\.quillmere" ""
      DeleteRegKey /ifempty SHCTX "Software\Classes\.quillmere"
    scene_extension_kept:
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  scene_class_kept:
  DeleteRegKey SHCTX "Software\@CPACK_PACKAGE_VENDOR@\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@"
  DeleteRegKey /ifempty SHCTX "Software\@CPACK_PACKAGE_VENDOR@"
]=] CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS @ONLY)
# Every value reaches makensis as written here.
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
