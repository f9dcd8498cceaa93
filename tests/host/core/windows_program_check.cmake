# Checks what the cross-built Windows program carries: a graphical 64-bit program on Qt (the
# real engine, not a stand-in) with the manifest, the version block and the icon.
# cmake -DEXE=.../Kavra.exe -P windows_program_check.cmake
find_program(MINGW_OBJDUMP x86_64-w64-mingw32-objdump)
if(NOT MINGW_OBJDUMP)
    message(FATAL_ERROR "mingw-w64 is missing: scripts/windows.sh installs it")
endif()

set(exe ${EXE})
execute_process(COMMAND ${MINGW_OBJDUMP} -p ${exe} OUTPUT_VARIABLE headers RESULT_VARIABLE rc)
if(rc OR NOT headers MATCHES "Subsystem[ \t]+00000002")
    message(FATAL_ERROR "Kavra.exe is not a graphical Windows program")
endif()
if(NOT headers MATCHES "pei-x86-64")
    message(FATAL_ERROR "Kavra.exe is not a 64-bit program")
endif()
foreach(dll Qt6Core.dll Qt6Widgets.dll dwmapi.dll ole32.dll)
    if(NOT headers MATCHES "DLL Name: ${dll}")
        message(FATAL_ERROR "Kavra.exe does not import ${dll}")
    endif()
endforeach()

file(STRINGS ${exe} manifest REGEX "asInvoker|PerMonitorV2|8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a")
foreach(piece asInvoker PerMonitorV2 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a)
    if(NOT manifest MATCHES "${piece}")
        message(FATAL_ERROR "the manifest lacks ${piece}")
    endif()
endforeach()

# The version block's texts are UTF-16.
function(utf16_hex text out)
    string(HEX "${text}" hex)
    string(REGEX REPLACE "(..)" "\\100" hex "${hex}")
    set(${out} ${hex} PARENT_SCOPE)
endfunction()
file(READ ${exe} binary HEX)
foreach(pair "ProductName:Kavra" "OriginalFilename:Kavra.exe" "ProductVersion:1.0.0+1"
             "FileVersion:1.0.0+1")
    string(REPLACE ":" ";" parts "${pair}")
    list(GET parts 0 key)
    list(GET parts 1 value)
    utf16_hex("${key}" key_hex)
    utf16_hex("${value}" value_hex)
    # Key, its terminator and padding, then the value.
    if(NOT binary MATCHES "${key_hex}(00)+${value_hex}0000")
        message(FATAL_ERROR "the version block lacks ${key} = ${value}")
    endif()
endforeach()

# The icon resource: a PNG-coded image inside an icon group.
if(NOT binary MATCHES "89504e470d0a1a0a")
    message(FATAL_ERROR "Kavra.exe carries no icon image")
endif()
message(STATUS "Kavra.exe: graphical, 64-bit, manifest, version block and icon present")
