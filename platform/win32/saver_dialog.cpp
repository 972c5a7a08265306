// The screen saver's settings dialog: its resource is saver_dialog.rc.
#include "platform/win32/win32_shared.h"

#include "platform/screen_saver.h"
#include "platform/win32/saver_dialog_ids.h"

#include <commctrl.h>
#include <knownfolders.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cwchar>
#include <string>

static const wchar_t kCaption[] = L"Tamberlo Screen Saver Settings";

// The count shown, greyed, while the reflections change by themselves: the
// one a user unticking "Automatic" most likely wants to start from.
constexpr int kSuggestedReflections = 6;

// The order counts: fillIn adds the names in this order and readBack uses the selected position as
// an index into this table, so the drop-down must not sort its entries.
static const struct {
    RendererChoice choice;
    const wchar_t* name;
} kRenderers[] = {
    {RendererChoice::Auto, L"Automatic"},
    {RendererChoice::Gl, L"OpenGL"},
    {RendererChoice::Cpu, L"CPU, without OpenGL"},
};

// The reported length leaves out the terminating null, so the buffer has one character more, and
// the second resize cuts it to what was really copied. A text of 7 characters gets a buffer of 8
// and comes back as 7; an empty field gives an empty string.
static std::wstring itemText(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Held means a fixed count chosen by the user: the number and its arrows can be used only then.
static void holdReflections(HWND dialog, bool isHeld)
{
    EnableWindow(GetDlgItem(dialog, IDC_REFLECTIONS), isHeld);
    EnableWindow(GetDlgItem(dialog, IDC_REFLECTIONS_SPIN), isHeld);
}

// The speed beside its slider, as a factor of the designed one.
static void showSpeed(HWND dialog)
{
    const LRESULT percent = SendDlgItemMessageW(dialog, IDC_SPEED, TBM_GETPOS, 0, 0);
    wchar_t text[32];
    // The percentage is split into whole and hundredths, the latter padded to two digits: 125
    // shows as 1.25 and 105 as 1.05.
    std::swprintf(text, std::size(text), L"%d.%02d \u00D7", static_cast<int>(percent / 100),
                  static_cast<int>(percent % 100));
    SetDlgItemTextW(dialog, IDC_SPEED_TEXT, text);
}

static void fillIn(HWND dialog, const SaverSettings& settings)
{
    // The range binds the arrows but not what is typed into the field, so readNumber checks the
    // bounds again.
    SendDlgItemMessageW(dialog, IDC_FRAME_RATE_SPIN, UDM_SETRANGE32, kLowestTargetFps, kHighestTargetFps);
    SetDlgItemInt(dialog, IDC_FRAME_RATE, static_cast<UINT>(settings.framesPerSecond), FALSE);
    SendDlgItemMessageW(dialog, IDC_REFLECTIONS_SPIN, UDM_SETRANGE32, 4, 60);
    // A count of 0 in the settings stands for automatic; the field then shows the suggestion
    // instead of 0.
    const bool isHeld = settings.reflections != 0;
    SetDlgItemInt(dialog, IDC_REFLECTIONS, static_cast<UINT>(isHeld ? settings.reflections : kSuggestedReflections),
                  FALSE);
    CheckDlgButton(dialog, IDC_REFLECTIONS_AUTOMATIC, isHeld ? BST_UNCHECKED : BST_CHECKED);
    holdReflections(dialog, isHeld);
    // A quarter of the designed speed a tick, a twentieth an arrow key.
    SendDlgItemMessageW(dialog, IDC_SPEED, TBM_SETRANGEMIN, FALSE, kSlowestSpeedPercent);
    SendDlgItemMessageW(dialog, IDC_SPEED, TBM_SETRANGEMAX, FALSE, kFastestSpeedPercent);
    SendDlgItemMessageW(dialog, IDC_SPEED, TBM_SETTICFREQ, 25, 0);
    SendDlgItemMessageW(dialog, IDC_SPEED, TBM_SETPAGESIZE, 0, 25);
    SendDlgItemMessageW(dialog, IDC_SPEED, TBM_SETLINESIZE, 0, 5);
    // Set after both ends of the range, because the slider confines its position to the range it
    // has at that moment.
    SendDlgItemMessageW(dialog, IDC_SPEED, TBM_SETPOS, TRUE, settings.speedPercent);
    // A position set by message brings no WM_HSCROLL, so the text beside the slider has to be
    // written here.
    showSpeed(dialog);
    CheckDlgButton(dialog, IDC_STARTS_MIRRORED, settings.startsMirrored ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_SHOWS_FRAME_RATE, settings.showsFrameRate ? BST_CHECKED : BST_UNCHECKED);
    for (const auto& renderer : kRenderers) {
        const LRESULT index = SendDlgItemMessageW(dialog, IDC_RENDERER, CB_ADDSTRING, 0,
                                                  reinterpret_cast<LPARAM>(renderer.name));
        // Selects by the index the drop-down returned for the entry just added.
        if (renderer.choice == settings.renderer)
            SendDlgItemMessageW(dialog, IDC_RENDERER, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    SetDlgItemTextW(dialog, IDC_PICTURES_FOLDER, win32Wide(settings.picturesFolder.c_str()).c_str());
}

// A whole number within its bounds, or a word to the user and the field
// given back to them.
static bool readNumber(HWND dialog, int id, int lowest, int highest, const wchar_t* complaint, int* number)
{
    BOOL isNumber = FALSE;
    // Read as unsigned, so an empty field, letters, a minus sign or a number too large clear
    // isNumber. With bounds of 4 and 60, 4 and 60 pass while 3 and 61 bring the complaint.
    const UINT value = GetDlgItemInt(dialog, id, &isNumber, FALSE);
    if (isNumber && value >= static_cast<UINT>(lowest) && value <= static_cast<UINT>(highest)) {
        *number = static_cast<int>(value);
        return true;
    }
    MessageBoxW(dialog, complaint, kCaption, MB_OK | MB_ICONEXCLAMATION);
    HWND field = GetDlgItem(dialog, id);
    SetFocus(field);
    // Selects the whole text, so that typing replaces the refused number.
    SendMessageW(field, EM_SETSEL, 0, -1);
    return false;
}

static bool readBack(HWND dialog, SaverSettings* settings)
{
    // Collected in a separate copy, so a refused number leaves the caller's settings as they were.
    SaverSettings chosen;
    if (!readNumber(dialog, IDC_FRAME_RATE, kLowestTargetFps, kHighestTargetFps,
                    L"The frame rate is a whole number of frames a second, from 5 to 60.", &chosen.framesPerSecond))
        return false;
    // With "Automatic" ticked the greyed number is not read, and chosen keeps the count a new
    // SaverSettings starts with.
    if (IsDlgButtonChecked(dialog, IDC_REFLECTIONS_AUTOMATIC) != BST_CHECKED &&
        !readNumber(dialog, IDC_REFLECTIONS, 4, 60, L"The reflections held are a whole number from 4 to 60.",
                    &chosen.reflections))
        return false;
    chosen.speedPercent = static_cast<int>(SendDlgItemMessageW(dialog, IDC_SPEED, TBM_GETPOS, 0, 0));
    chosen.startsMirrored = IsDlgButtonChecked(dialog, IDC_STARTS_MIRRORED) == BST_CHECKED;
    chosen.showsFrameRate = IsDlgButtonChecked(dialog, IDC_SHOWS_FRAME_RATE) == BST_CHECKED;
    // Without a selection the index is negative, and the renderer keeps its initial value.
    const LRESULT index = SendDlgItemMessageW(dialog, IDC_RENDERER, CB_GETCURSEL, 0, 0);
    if (index >= 0 && index < static_cast<LRESULT>(std::size(kRenderers)))
        chosen.renderer = kRenderers[index].choice;
    chosen.picturesFolder = win32Utf8(itemText(dialog, IDC_PICTURES_FOLDER).c_str());
    *settings = chosen;
    return true;
}

// The shell's folder picker, starting at the folder already chosen or else
// at the user's Pictures, so that one click takes that.
static void browseForPictures(HWND dialog)
{
    IFileOpenDialog* picker = nullptr;
    // Needs COM on this thread, which platformRunSaverDialog starts; if the picker cannot be made,
    // the button does nothing.
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(&picker))))
        return;
    DWORD options = 0;
    // The present options are fetched first, so that the new flags add to them rather than replace
    // them. FOS_FORCEFILESYSTEM keeps the choice to items that have a path to read below.
    picker->GetOptions(&options);
    picker->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    picker->SetTitle(L"Tamberlo: the folder of pictures");
    std::wstring start = itemText(dialog, IDC_PICTURES_FOLDER);
    if (start.empty()) {
        PWSTR pictures = nullptr;
        if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &pictures)))
            start = pictures;
        // Freed whether or not the call succeeded; CoTaskMemFree accepts null.
        CoTaskMemFree(pictures);
    }
    IShellItem* folder = nullptr;
    // A folder that no longer exists fails here, and the picker then opens wherever it would by
    // itself.
    if (!start.empty() && SUCCEEDED(SHCreateItemFromParsingName(start.c_str(), nullptr, IID_IShellItem,
                                                                reinterpret_cast<void**>(&folder)))) {
        picker->SetFolder(folder);
        folder->Release();
    }
    IShellItem* chosen = nullptr;
    // Cancelling makes Show return a failure, so the field keeps its text.
    if (SUCCEEDED(picker->Show(dialog)) && SUCCEEDED(picker->GetResult(&chosen))) {
        PWSTR path = nullptr;
        if (SUCCEEDED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path)))
            SetDlgItemTextW(dialog, IDC_PICTURES_FOLDER, path);
        CoTaskMemFree(path);
        chosen->Release();
    }
    picker->Release();
}

static INT_PTR CALLBACK settingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // Keeps the pointer handed to DialogBoxParamW with the dialog, where IDOK finds it again
        // to write the result.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        fillIn(dialog, *reinterpret_cast<SaverSettings*>(lParam));
        return TRUE;
    case WM_HSCROLL:
        // The slider reports its moves to the dialog by WM_HSCROLL, with its own handle in lParam.
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, IDC_SPEED))
            showSpeed(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_REFLECTIONS_AUTOMATIC:
            holdReflections(dialog, IsDlgButtonChecked(dialog, IDC_REFLECTIONS_AUTOMATIC) != BST_CHECKED);
            return TRUE;
        case IDC_PICTURES_BROWSE:
            browseForPictures(dialog);
            return TRUE;
        case IDOK:
            // While a number is refused the dialog stays open, with the focus in the field at
            // fault.
            if (readBack(dialog, reinterpret_cast<SaverSettings*>(GetWindowLongPtrW(dialog, DWLP_USER))))
                EndDialog(dialog, IDOK);
            return TRUE;
        // Escape and the title bar's close button arrive as this command too.
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

void platformRunSaverDialog(std::uint32_t owner)
{
    // Registers the classes of the arrows and the slider; a dialog whose template names an
    // unregistered class is not created.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_UPDOWN_CLASS | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // Success, even when COM was already started on this thread, must be matched by one
    // CoUninitialize; a failure must not be.
    const bool hasCom = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    // Windows handles have only 32 significant bits, so the number can be widened back into a
    // handle. An owner of 0 means the window now in front.
    HWND ownerWindow = owner != 0 ? reinterpret_cast<HWND>(static_cast<std::uintptr_t>(owner)) : GetForegroundWindow();
    // A window that has gone in the meantime would make the dialog fail, so it opens without an
    // owner instead.
    if (ownerWindow != nullptr && !IsWindow(ownerWindow))
        ownerWindow = nullptr;
    SaverSettings settings = platformLoadSaverSettings();
    // The call returns only when the dialog has closed, so the local settings outlive the pointer
    // given to it. Cancelling, or a dialog that could not be created, gives another result and
    // saves nothing.
    if (DialogBoxParamW(win32Instance(), MAKEINTRESOURCEW(IDD_SAVER_SETTINGS), ownerWindow, settingsProc,
                        reinterpret_cast<LPARAM>(&settings)) == IDOK)
        platformSaveSaverSettings(settings);
    if (hasCom)
        CoUninitialize();
}

void platformShowSaverUsage(const char* error, const char* usage)
{
    // The error comes first, then an empty line and the usage, both converted from UTF-8 for the
    // wide message box.
    const std::wstring text = win32Wide(error) + L"\n\n" + win32Wide(usage);
    MessageBoxW(nullptr, text.c_str(), L"Tamberlo.scr", MB_OK | MB_ICONEXCLAMATION);
}
