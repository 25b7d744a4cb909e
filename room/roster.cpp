#include "room/roster.h"

namespace velmora {

// Names are code page 437: 0x84 is ä, 0x94 is ö. An escape must not be followed by a hex digit, which
// would join it; such a literal is split in two.
const std::array<RosterEntry, kRosterSize> kRoster = {{
    {"Aarni Kuusela", "Aarre", 4},             // 0
    {"Veera M\x84kip\x84\x84", "Veeruli", 3},  // 1
    {"Oskari Hirvonen", "Oskutin", 5},         // 2
    {"Elina Sorsimo", "Ellu", 3},              // 3
    {"Tuomas Lepp\x84nen", "Tumppi", 6},       // 4
    {"Kaisu Ter\x84v\x84", "Kaiku", 8},        // 5
    {"Ville Honkaniemi", "Wilho", 2},          // 6
    {"Sanni Pyykk\x94", "Sanzu", 4},           // 7
    {"Jarkko Lahtela", "Jarde", 2},            // 8
    {"Minttu Aaltola", "Mintsku", 1},          // 9
    {"Pertti Koivikko", "Pepe", 0},            // 10
    {"Riikka Vainiom\x84ki", "Riksu", 6},      // 11
    {"Lauri Kes\x84l\x84", "Late", 5},         // 12
    {"Tiina Ryyn\x84nen", "Tintti", 2},        // 13
    {"Henri Salmela", "Hessu", 4},             // 14
    {"Outi Kivirinta", "Outsi", 3},            // 15
    {"Mikko Ahonpelto", "Mixu", 6},            // 16
    {"Noora Haapsaari", "Nopsa", 2},           // 17
    {"Eero Kallunki", "Eppu", 0},              // 18
    {"Satu J\x84rvel\x84", "Satukka", 9},      // 19
    {"Antti Pelkonen", "Ande", 0},             // 20
    {"Heidi Nurmivaara", "Heizu", 3},          // 21
    {"Kalle Vuorikoski", "Kaltsu", 5},         // 22
    {"Jenni Sepp\x84l\x84", "Jenksu", 4},      // 23
    {"Timo Luukkonen", "Timppa", 4},           // 24
    {"Pirjo Haukilahti", "Pirre", 7},          // 25
    {"Joonas K\x94ykk\x84", "Jonttu", 8},      // 26
    {"Emmi Tuovila", "Emppu", 5},              // 27
    {"Markus Ylikangas", "Make", 3},           // 28
    {"Sari Hiltunen", "Sarppa", 7},            // 29
    {"Ismo Rautakorpi", "Isse", 4},            // 30
    {"Laura Niskanen", "Lallu", 5},            // 31
    {"Teemu Korpilahti", "Teme", 2},           // 32
    {"Anu Kaskinen", "Anuliini", 3},           // 33
    {"Jussi Vehmas", "Jussik", 4},             // 34
    {"Marjut Lehtim\x84ki", "Marzu", 7},       // 35
    {"Pekka S\x94yrinki", "Pekkis", 2},        // 36
    {"Hanna Aitolahti", "Hansku", 2},          // 37
    {"Risto Pajuniemi", "Ripa", 1},            // 38
    {"Katja M\x94tt\x94nen", "Katsu", 0},      // 39
    {"Sami Harjunp\x84\x84", "Samppa", 8},     // 40
    {"Johanna Uusikyl\x84", "Jossu", 8},       // 41
    {"Arto Rinnekangas", "Arde", 7},           // 42
    {"Tarja Sipil\x84", "Tarzan", 7},          // 43
    {"Veikko Loukola", "Veku", 6},             // 44
    {"Maija Kettula", "Maikki", 4},            // 45
    {"Olli Penttil\x84", "Olppa", 3},          // 46
    {"Susanna Heikkil\x84", "Sussu", 6},       // 47
    {"Toni Karvonen", "Pepe", 7},              // 48
    {"Elisa V\x84h\x84kangas", "Lissu", 8},    // 49
}};

}  // namespace velmora
