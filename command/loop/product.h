// The shell's product name and version, as VER and the prompt's $V show them.
#pragma once

constexpr char product_name[] = "Veskard";
constexpr char product_version[] = "0.84-pre2 XMS_Swap";
