// The fixed command sentences for the receiver, checksums included, and what the console shows
// before one goes out. SendSentence adds the CR LF.
#pragma once

constexpr const wchar_t* kColdStartSentence = L"$PMTK103*30";
constexpr const wchar_t* kFactoryResetSentence = L"$PMTK104*37";
constexpr const wchar_t* kGpsOnlySentence = L"$PMTK353,1,0,0,0,0*2A";
constexpr const wchar_t* kGetVersionSentence = L"$PMTK605*31";
constexpr const wchar_t* kPowerSaveOnSentence = L"$PSRF150,0,300,1000,1*10";
constexpr const wchar_t* kPowerSaveOffSentence = L"$PSRF150,0,1000,1000,0*23";
constexpr const wchar_t* kWaasOnSentence = L"$PSRF151,01*0F";
constexpr const wchar_t* kWaasOffSentence = L"$PSRF151,00*0E";
constexpr const wchar_t* kVtgOnSentence = L"$PSRF103,05,00,01,01*20";
constexpr const wchar_t* kVtgOffSentence = L"$PSRF103,05,00,00,01*21";

constexpr const wchar_t* kCommandEcho = L"$PSRF\r\n...OK\r\n";
constexpr const wchar_t* kCustomEcho = L"Send Message\r\n...OK\r\n";
