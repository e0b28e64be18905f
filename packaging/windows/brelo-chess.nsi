; The Windows setup: a per-user installation without administrator rights,
; a Start-menu entry, an entry in Apps & features, and an uninstaller that
; removes exactly the files the setup put there, and the game's own folder
; of user data only when the user says so. /S installs silently.
;
; The build defines VERSION, OUTFILE, ICON, LICENSE_FILE and FILES_DIR (the
; folder holding the generated file lists install_files.nsh and
; uninstall_files.nsh).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel user

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define APP_NAME "Brelo Chess"
!define APP_ID "org.brelochess.BreloChess"
!define PUBLISHER "The Brelo Chess developers"
!define PROGRAM "brelo_chess.exe"
!define UNINSTALLER "uninstall.exe"
!define SHORTCUT "$SMPROGRAMS\${APP_NAME}.lnk"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_ID}"
; Where the game keeps the game in progress and writes its pages.
!define USER_DATA "$LOCALAPPDATA\${APP_NAME}"

Name "${APP_NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP_NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP_NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${APP_NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${APP_NAME} setup"
VIAddVersionKey "LegalCopyright" "Copyright (C) ${PUBLISHER}; GPL-3.0-or-later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${APP_NAME}"
!define MUI_FINISHPAGE_RUN_FUNCTION StartGame

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE_FILE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

; The game starts in its own folder, whatever folder the setup wrote last.
Function StartGame
  SetOutPath "$INSTDIR"
  Exec '"$INSTDIR\${PROGRAM}"'
FunctionEnd

Section "Install"
  ; An earlier version's files go first, with its own list, so that none of
  ; them is left behind for good. In place (_?=), so that setup waits for it.
  IfFileExists "$INSTDIR\${UNINSTALLER}" 0 +2
    ExecWait '"$INSTDIR\${UNINSTALLER}" /S _?=$INSTDIR'

  !include "${FILES_DIR}\install_files.nsh"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  ; The shortcut's working folder is the output folder.
  SetOutPath "$INSTDIR"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; Apps & features shows the size in KiB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
  Delete "${SHORTCUT}"
  ; Only the listed files, and their folders once empty: the folder may have
  ; been chosen by the user and hold files of his own.
  !include "${FILES_DIR}\uninstall_files.nsh"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"

  ; The user's data goes only when asked for; a silent uninstall keeps it,
  ; as a reinstall would want it. Saved games are the user's own files.
  IfFileExists "${USER_DATA}\*.*" 0 userDataDone
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
    "Remove your game in progress and the game pages ${APP_NAME} wrote, in ${USER_DATA}, too?$\r$\n$\r$\nGames you saved as PGN files stay in your Documents folder, $DOCUMENTS." \
    /SD IDNO IDYES removeUserData
  DetailPrint "Kept your game in progress and the game pages in ${USER_DATA}."
  Goto userDataDone
removeUserData:
  Delete "${USER_DATA}\game.txt"
  Delete "${USER_DATA}\game.txt.*"
  Delete "${USER_DATA}\view-game.html"
  Delete "${USER_DATA}\view-game.html.*"
  RMDir "${USER_DATA}"
  ; Where earlier versions wrote the game page.
  Delete "$LOCALAPPDATA\brelo-chess\view-game.html"
  Delete "$LOCALAPPDATA\brelo-chess\view-game.html.*"
  RMDir "$LOCALAPPDATA\brelo-chess"
userDataDone:
  DetailPrint "Games you saved as PGN files stay in your Documents folder, $DOCUMENTS."
SectionEnd
