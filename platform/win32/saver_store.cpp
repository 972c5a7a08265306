// The screen saver's settings in the user's registry.
#include "platform/win32/win32_shared.h"

#include "platform/screen_saver.h"

#include <cstdio>

// Each settings value is a named registry value under this one key. Loading and saving both open
// the key, pass its address as the untyped store pointer to readSaverSettings or
// writeSaverSettings together with readValue or writeValue, and close it afterwards. The callbacks
// cast that pointer back to HKEY*, so both sides must keep to the same type. A key that cannot be
// opened is read as holding no values, but makes a save fail.
static const wchar_t kSettingsKey[] = L"Software\\Tamberlo";

static StoredValue readValue(const char* name, void* store)
{
    StoredValue value;
    HKEY key = *static_cast<HKEY*>(store);
    // Null when platformLoadSaverSettings could not open the key: each value then comes back as
    // StoredValue's defaults.
    if (key == nullptr)
        return value;
    const std::wstring wideName = win32Wide(name);
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return value;
    // The value exists from here on, so it stays "other" if its type or size fits neither branch,
    // or if the second query fails.
    value.kind = StoredValue::Kind::other;
    if (type == REG_DWORD && size == sizeof(DWORD)) {
        DWORD number = 0;
        if (RegQueryValueExW(key, wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&number), &size) ==
            ERROR_SUCCESS) {
            value.kind = StoredValue::Kind::number;
            value.number = number;
        }
    } else if (type == REG_SZ && size % sizeof(wchar_t) == 0) {
        // One more character than stored: the value may lack its terminator.
        std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
        // The size passed is the stored one, so the extra character stays zero. Four characters
        // stored without terminator are 8 bytes: the buffer holds five, and c_str() ends after the
        // fourth.
        if (RegQueryValueExW(key, wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) ==
            ERROR_SUCCESS) {
            value.kind = StoredValue::Kind::text;
            value.text = win32Utf8(text.c_str());
        }
    }
    return value;
}

static bool writeValue(const char* name, const StoredValue& value, void* store)
{
    HKEY key = *static_cast<HKEY*>(store);
    const std::wstring wideName = win32Wide(name);
    // Remains for a kind that is neither number nor text: nothing is written and the failure is
    // reported below.
    LSTATUS status = ERROR_INVALID_DATA;
    if (value.kind == StoredValue::Kind::number) {
        const DWORD number = value.number;
        status = RegSetValueExW(key, wideName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                                sizeof number);
    } else if (value.kind == StoredValue::Kind::text) {
        const std::wstring text = win32Wide(value.text.c_str());
        // The registry counts bytes, terminator included: "on" is stored as (2 + 1) * 2 = 6.
        status = RegSetValueExW(key, wideName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    if (status != ERROR_SUCCESS)
        std::fprintf(stderr, "Tamberlo.scr: cannot keep the setting %s (error %ld)\n", name,
                     static_cast<long>(status));
    return status == ERROR_SUCCESS;
}

SaverSettings platformLoadSaverSettings()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        key = nullptr;
    const SaverSettings settings = readSaverSettings(readValue, &key);
    if (key != nullptr)
        RegCloseKey(key);
    return settings;
}

bool platformSaveSaverSettings(const SaverSettings& settings)
{
    HKEY key = nullptr;
    // Opens the key if it exists and creates it otherwise, so the first save needs no preparation.
    const LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) {
        std::fprintf(stderr, "Tamberlo.scr: cannot open HKEY_CURRENT_USER\\Software\\Tamberlo (error %ld)\n",
                     static_cast<long>(status));
        return false;
    }
    const bool isKept = writeSaverSettings(settings, writeValue, &key);
    RegCloseKey(key);
    return isKept;
}
