#include "compiler/IdbDerivation.h"

#include "model/ExtendedTables.h"
#include "model/ProjectSettings.h"
#include "compiler/BlockAddress.h"
#include "plc/DefinitionFiles.h"
#include "plc/NumConverter.h"
#include "plc/PlcRegisterTables.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

std::string Left(const std::string& s, long n) {
    if (n <= 0) return std::string();
    return s.substr(0, std::min(static_cast<size_t>(n), s.size()));
}

std::string Right(const std::string& s, long n) {
    if (n <= 0) return std::string();
    size_t k = std::min(static_cast<size_t>(n), s.size());
    return s.substr(s.size() - k);
}

void InsertAt(std::string& s, long position, char c) {
    if (position < 0) return;
    s.insert(std::min(static_cast<size_t>(position), s.size()), 1, c);
}

bool EndsInTimerLetter(const std::string& t) { return !t.empty() && (t.back() == 'A' || t.back() == 'P'); }

// How a register writes its numbers: 0 and 2 decimal, 1 hexadecimal (mixed registers
// carry hexadecimal digits).
int RegisterNumberMode(int port, int r) {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    const int radix = platform::Atoi((port == 1 ? t.g_arrPlc1RegRadix : t.g_arrPlc2RegRadix)[static_cast<size_t>(r)]);
    return radix == 5 ? 1 : radix;
}

// The width the unit's key gives a number part after the first (0 for a mark): what the
// part is shifted by when the parts make one number.
size_t PartWidth(const std::string& lowest) { return CPlcRegisterTables::IsMarker(lowest) ? 0 : lowest.size(); }

double PowerOf(int base, size_t width) { return std::pow(double(base), double(width)); }

// The base a bit register writes its bit numbers in (octal for a register of radix 2).
int BitBase(int port, int r) {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    const StringArray& radix = port == 1 ? t.g_arrPlc1RegRadix : t.g_arrPlc2RegRadix;
    const int code = static_cast<size_t>(r) < radix.size() ? platform::Atoi(radix[static_cast<size_t>(r)]) : 0;
    return code == 2 ? 8 : code == 1 || code == 5 ? 16 : 10;
}

// A bit number as the register writes it, and back; -1 for a text that is no number of
// that base.
double BitValue(const std::string& part, int port, int r) {
    if (part.empty() || part.size() > 9) return -1;
    char* end = nullptr;
    const long long value = std::strtoll(part.c_str(), &end, BitBase(port, r));
    return end == part.c_str() + part.size() && value >= 0 ? double(value) : -1;
}
std::string BitText(long long bit, int port, int r) {
    const int base = BitBase(port, r);
    return platform::Format(base == 8 ? "%llo" : base == 16 ? "%llX" : "%lld", bit);
}

// How many bits a word of bit register r holds: the values its lowest part (after '/' when
// that part is packed, else after ':') runs to, plus one. A row of bits then runs on into
// the next word, never to a bit the register lacks. 0 for a word register, a part without
// a numeric limit, or a file of bits: their parts are packed at their digits' width.
double BitsPerWord(int port, int r, bool slash) {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    const size_t i = static_cast<size_t>(r);
    const StringArray& kinds = port == 1 ? t.g_arrPlc1RegKind : t.g_arrPlc2RegKind;
    if (i >= kinds.size()) return 0;
    const int kind = platform::Atoi(kinds[i]);
    if (kind == 1 || kind == 3 || kind == 4) return 0;
    const StringArray& maxima = slash ? (port == 1 ? t.g_arrPlc1RegSlashMax : t.g_arrPlc2RegSlashMax)
                                      : (port == 1 ? t.g_arrPlc1RegColonMax : t.g_arrPlc2RegColonMax);
    const double bits = BitValue(i < maxima.size() ? maxima[i] : std::string(), port, r) + 1;
    return bits > 0 && bits <= 32 ? bits : 0;  // more is a file of bits (B3/4095), not a word
}

// The number of a word address (no bit part) of register r, as the rows are packed by: its
// number part, then its part after ':' (on COM2 also the part after '/'), each part after
// the first at the width of its lowest text, as the unit's key holds it. "B3/40" is file
// 3, element 0040; "N007:0007" and "N007:007" are one register, as the cell check reads them.
double AddressValue(const std::string& address, int port, int r, int mode) {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    const size_t i = static_cast<size_t>(r);
    const std::string colon = port == 1 ? t.GetAddressColonPartCom1(address, r) : t.GetAddressColonPartCom2(address, r);
    const std::string number = port == 1 ? t.GetAddressNumberPartCom1(address, r) : t.GetAddressNumberPartCom2(address, r);
    const CNumConverter conv;
    const int base = mode == 1 ? 16 : 10;
    auto append = [&](double value, const std::string& part, const std::string& lowest, double bits) {
        const size_t width = std::max(PartWidth(lowest), part.size() - std::min(part.size(), part.find_first_not_of('0')));
        if (bits > 0 && BitValue(part, port, r) >= 0) return value * bits + BitValue(part, port, r);
        return value * PowerOf(base, width) + conv.TextToDouble(part, mode);
    };
    double value = conv.TextToDouble(number, mode);
    if (!colon.empty()) {
        const std::string slash = port == 2 ? t.GetAddressSlashPartCom2(address, r) : std::string();
        value = append(value, colon, (port == 1 ? t.g_arrPlc1RegColonMin : t.g_arrPlc2RegColonMin)[i],
                       slash.empty() ? BitsPerWord(port, r, false) : 0);
        if (!slash.empty()) value = append(value, slash, t.g_arrPlc2RegSlashMin[i], BitsPerWord(port, r, true));
    }
    return value;
}

bool HalvesAddresses(int port) {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    const std::string& plcId = port == 1 ? t.g_strPLC1Id : t.g_strPLC2Id;
    return plcId == "126" || plcId == "77" || plcId == "29";
}

// The starting address of a row of a register with more than one number part (a file and
// an element, a word and a bit): the row's number cut back into the parts at the widths
// AddressValue joined them by, written as a block cell writes them. On COM1 the part after
// '/' is not packed: the row keeps that of the entry it starts at (`own`), else the
// template's. Empty for a register of one number part.
std::string PartedRowStart(long long number, const std::string& own, int port, int r, int mode) {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    const size_t i = static_cast<size_t>(r);
    const std::string& colonMin = (port == 1 ? t.g_arrPlc1RegColonMin : t.g_arrPlc2RegColonMin)[i];
    const std::string& slashMin = (port == 1 ? t.g_arrPlc1RegSlashMin : t.g_arrPlc2RegSlashMin)[i];
    if (PartWidth(colonMin) == 0) return std::string();
    const int base = mode == 1 ? 16 : 10;
    const char* digits = mode == 1 ? "%llX" : "%lld";
    auto cut = [&](size_t width, double bits) {
        const long long unit = static_cast<long long>(bits > 0 ? bits : PowerOf(base, width));
        const long long part = number % unit;
        number /= unit;
        return bits > 0 ? BitText(part, port, r) : platform::Format(digits, part);
    };
    std::string slash;
    const bool slashPacked = port == 2 && PartWidth(slashMin) > 0;
    if (slashPacked) slash = cut(PartWidth(slashMin), BitsPerWord(port, r, true));
    else if (port == 1) slash = t.GetAddressSlashPartCom1(own, r);
    const std::string colon = cut(PartWidth(colonMin), slashPacked ? 0 : BitsPerWord(port, r, false));
    const std::string prefix = (port == 1 ? t.g_arrPlc1RegPrefix : t.g_arrPlc2RegPrefix)[i];
    const std::string text = prefix + (port == 1 ? t.FormatAddressCom1(platform::Format(digits, number), colon, slash, r)
                                                 : t.FormatAddressCom2(platform::Format(digits, number), colon, slash, r));
    return t.CompleteAddress(text, port);
}

}  // namespace

IdbRowSpan IdbRowSpanOf(const std::string& start, int words, int port) {
    IdbRowSpan span;
    if (port != 1 && port != 2) return span;
    const std::string address = AddressPrefixPart(start);
    const int r = g_PlcRegisterTables.FindRegisterByPrefix(address, port);
    if (r < 0) return span;
    double value = AddressValue(address, port, r, RegisterNumberMode(port, r));
    if (HalvesAddresses(port) && !IsTimerCounterRegister(address, port)) value /= 2.0;
    if (!(value >= 0.0 && value <= 4294967295.0)) return span;
    span.reg = r;
    span.begin = std::trunc(value);
    span.end = span.begin + std::max(words, 1);
    return span;
}

IdbEntries CollectIdbEntries(const BlockRows& rows, bool idbCom1, bool idbCom2, const std::vector<unsigned>* keys) {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    IdbEntries out;
    out.kindCom1.assign(rows.size(), 0);
    out.kindCom2.assign(rows.size(), 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const BlockRow row = BlockRowValues(rows[i]);  // as the block check and the image read it
        const bool com1Sourced = row[kColSourcePlc] == t.g_strPLC1Name;
        const unsigned key = keys && i < keys->size() ? (*keys)[i] : 0;
        const IdbEntry com1{com1Sourced ? row[kColSourceAddr] : row[kColDestAddr],
                            com1Sourced ? row[kColSourceId] : row[kColDestId], row[kColWords], key};
        const IdbEntry com2{com1Sourced ? row[kColDestAddr] : row[kColSourceAddr],
                            com1Sourced ? row[kColDestId] : row[kColSourceId], row[kColWords], key};
        if (idbCom1) out.kindCom1[i] = t.GetRegisterKind(com1.address, 1);
        if (idbCom2) out.kindCom2[i] = t.GetRegisterKind(com2.address, 2);
        if (idbCom1 && out.kindCom1[i] != 4) out.com1.push_back(com1);
        if (idbCom2 && out.kindCom2[i] != 4) out.com2.push_back(com2);
    }
    const CProjectSettings& s = g_ProjectSettings;
    if (s.g_bCtrlWordEnabled == 1) {
        IdbEntry control{s.g_strCtrlWordShown, platform::Format("%d", s.g_nCtrlWordStation),
                         platform::Format("%d", s.g_nCtrlWordWords)};
        if (s.g_nCtrlWordSide == 0 && idbCom1) out.com1.push_back(control);
        if (s.g_nCtrlWordSide == 1 && idbCom2) out.com2.push_back(control);
    }
    return out;
}

std::string FormatRowStartAddress(int number, const std::string& templ, size_t prefixLength, bool hexadecimal) {
    const std::string N = platform::Format(hexadecimal ? "%X" : "%d", number);
    const long n = static_cast<long>(N.size());
    const size_t colon = templ.find(':');
    const bool letter = EndsInTimerLetter(templ) && !hexadecimal;  // in hexadecimal, A is a digit

    if (colon == std::string::npos) {
        std::string t = letter ? templ.substr(0, templ.size() - 1) : templ;
        long keep = std::max(static_cast<long>(t.size()) - n, static_cast<long>(prefixLength));
        std::string result = Left(t, keep) + N;
        if (letter) result += templ.back();
        return result;
    }

    const long c = static_cast<long>(colon);
    const size_t slashPos = templ.find('/');
    const long s = slashPos == std::string::npos ? static_cast<long>(templ.size()) : static_cast<long>(slashPos);
    const long a = static_cast<long>(templ.size()) - c - 1;
    const std::string P = Left(templ, letter ? c - 1 : c);
    std::string text;
    bool insertColon = true, insertSlash = false;
    // A number longer than the template's digits never overwrites the prefix: the text
    // keeps it and the separators move right by what was kept.
    long shift = 0;
    auto keep = [&](const std::string& from, long k) {
        shift = std::max(0L, static_cast<long>(prefixLength) - k);
        return Left(from, k + shift);
    };

    if (a == 6) {
        insertColon = n >= 6;
        insertSlash = n >= 3;
        switch (n) {
        case 1: text = Left(templ, s + 2) + N; break;
        case 2: text = Left(templ, s + 1) + N; break;
        case 3: text = keep(templ, s - 1) + N; break;
        case 4: text = keep(templ, s - 2) + N; break;
        case 5: text = keep(templ, c + 1) + N; break;
        case 6: text = keep(templ, c - 1) + N; break;
        case 7: text = keep(templ, c - 2) + N; break;
        case 8: text = keep(templ, 1) + N; break;
        default: text = Left(templ, c); break;  // longer numbers are left out
        }
    } else if (a == 3) {
        if (n == 1) text = P + "00" + N;
        else if (n == 2) text = P + "0" + N;
        else if (n <= 6) text = keep(templ, c - (n - 3)) + N;
        else text = P;
    } else {
        const std::string R = P + N;
        if (letter) text = Left(R, c - 1) + Right(R, a) + templ.back();
        else if (n <= 5) text = Left(R, c) + Right(R, a);
        else if (n <= 8) text = keep(R, c - (n - 5)) + Right(R, c + (n - 4));
        else text = P;
    }
    if (insertColon) InsertAt(text, c + shift, ':');
    if (insertSlash) InsertAt(text, s + shift, '/');
    return text;
}

std::vector<IdbRow> DeriveIdbRows(const std::vector<IdbEntry>& entries, int port, int limit) {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    const int L = limit < 1 ? 10 : limit;  // a limit below 1 counts as the default
    std::vector<IdbRow> rows;

    std::vector<int> reg(entries.size()), stationOf(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        reg[i] = t.FindRegisterByPrefix(AddressPrefixPart(entries[i].address), port);
        stationOf[i] = NodeNumber(entries[i].station);
    }

    std::vector<bool> taken(entries.size(), false);
    for (size_t first = 0; first < entries.size(); ++first) {
        if (taken[first]) continue;
        std::vector<size_t> group;
        for (size_t i = first; i < entries.size(); ++i) {
            if (!taken[i] && reg[i] == reg[first]) {
                taken[i] = true;
                group.push_back(i);
            }
        }
        const int r = reg[first];
        if (r < 0) continue;  // no register: nothing the unit could poll

        // Sort by station with the exchange sort the unit's tables have always had.
        auto station = [&](size_t member) { return stationOf[member]; };
        // (A group already in order is left as the sort would leave it: it swaps nothing.)
        const bool ordered = std::is_sorted(group.begin(), group.end(), [&](size_t a, size_t b) { return station(a) < station(b); });
        for (size_t x = 0; !ordered && x < group.size(); ++x)
            for (size_t y = 0; y < x; ++y)
                if (station(group[y]) > station(group[x])) std::swap(group[x], group[y]);

        const int code = RegisterNumberMode(port, r);
        const bool hexadecimal = code == 1;
        const size_t prefixLength = (port == 1 ? t.g_arrPlc1RegPrefix : t.g_arrPlc2RegPrefix)[static_cast<size_t>(r)].size();

        for (size_t runStart = 0; runStart < group.size();) {
            size_t runEnd = runStart;
            while (runEnd < group.size() && station(group[runEnd]) == station(group[runStart])) ++runEnd;

            bool halving = HalvesAddresses(port);
            for (size_t m = runStart; halving && m < runEnd; ++m)
                if (IsTimerCounterRegister(entries[group[m]].address, port)) halving = false;

            struct Item {
                double value;
                int words;
                std::string address;
            };
            std::vector<Item> items;
            for (size_t m = runStart; m < runEnd; ++m) {
                const IdbEntry& e = entries[group[m]];
                std::string address = e.address;
                std::string words = e.words;
                if (HasUnderscore(address)) {
                    words = AddressNumberText(SplitAtUnderscore(address), e.words);
                    address = AddressPrefixPart(address);
                }
                double value = AddressValue(address, port, r, code);
                if (halving) value /= 2.0;
                // No register runs past 32 bits: a number beyond (a damaged file) polls nothing.
                if (!(value >= 0.0 && value <= 4294967295.0)) continue;
                items.push_back({value, platform::Atoi(words), address});
            }
            if (items.empty()) {
                runStart = runEnd;
                continue;
            }
            std::stable_sort(items.begin(), items.end(), [](const Item& x, const Item& y) { return y.value > x.value; });
            const std::string templ = items.front().address;
            const std::string stationText = entries[group[runStart]].station;

            // The entries still to place, by their place in `items` (their texts are not copied
            // for every row of a long run).
            std::vector<const Item*> pending, left;
            for (const Item& it : items) pending.push_back(&it);
            long long s = static_cast<long long>(std::trunc(pending.front()->value));
            while (!pending.empty()) {
                bool full = false;
                long long end = s;
                left.clear();
                bool stop = false;
                for (const Item* it : pending) {
                    if (stop || it->value > static_cast<double>(s + L - 1)) {
                        stop = true;
                        left.push_back(it);
                    } else if (it->value + it->words > static_cast<double>(s + L)) {
                        full = true;
                        left.push_back(it);
                    } else {
                        end = std::max(end, static_cast<long long>(std::trunc(it->value)) + it->words);
                    }
                }
                const long long shown = halving ? s * 2 : s;
                // A row that starts where the lowest entry starts is named by that entry's
                // own address: rewriting it could only lose its form (a bit part, a
                // register sharing its prefix with another).
                const bool atTemplate = !halving && static_cast<double>(s) == items.front().value;
                const Item* own = nullptr;
                for (size_t k = 0; !halving && !own && k < items.size(); ++k)
                    if (static_cast<double>(s) == items[k].value) own = &items[k];
                std::string start = PartedRowStart(shown, own ? own->address : templ, port, r, code);
                if (start.empty())
                    start = atTemplate ? templ
                                       : FormatRowStartAddress(static_cast<int>(shown), templ, prefixLength, hexadecimal);
                rows.push_back({stationText, start, full ? L : static_cast<int>(end - s)});
                pending.swap(left);
                if (pending.empty()) break;
                s += L;
                const long long next = static_cast<long long>(std::trunc(pending.front()->value));
                if (pending.front()->value > static_cast<double>(s)) s = next;
            }
            runStart = runEnd;
        }
    }
    return rows;
}

void AddDefCommRegisterForRow(int port, const IdbRow& row, int paneRows) {
    CDefCommRegTables& d = g_DefCommRegs;
    StringArray& station = port == 1 ? d.g_arrAttachRegStation1 : d.g_arrAttachRegStation2;
    StringArray& addr = port == 1 ? d.g_arrAttachRegAddr1 : d.g_arrAttachRegAddr2;
    StringArray& codes = port == 1 ? d.g_arrAttachRegCode1 : d.g_arrAttachRegCode2;
    uint8_t* data = port == 1 ? d.g_abAttachRegData1 : d.g_abAttachRegData2;

    if (paneRows == 1) {
        station.clear();
        addr.clear();
        codes.clear();
        if (port == 2) g_EthNodeTable.g_arrNodeAddress.clear();
    } else if (!station.empty() && NodeNumber(row.station) <= NodeNumber(station.back())) {
        return;
    }
    const size_t index = station.size();
    if (index >= 150) return;  // the register data holds 150 stations
    station.push_back(row.station);
    addr.push_back(row.start);
    data[index] = static_cast<uint8_t>(g_PlcRegisterTables.IsCoilAddress(row.start, port));
    std::string key = port == 1 ? g_PlcRegisterTables.ParseAddressCom1(row.start)
                                : g_PlcRegisterTables.ParseAddressCom2(row.start);
    codes.push_back(key.substr(0, 9));
    if (port == 2) g_EthNodeTable.g_arrNodeAddress.push_back(row.station);
}


namespace {
constexpr int kDefaultIdbLimit = 10;
}  // namespace

void LoadIdbSwitches() {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    auto read = [](const std::string& inf, int& on, int& limit) {
        on = 0;
        limit = kDefaultIdbLimit;
        if (inf.empty()) return;
        on = platform::EqualsNoCase(deffiles::ReadText(inf, "Plc Info", "IDB", "NA"), "True") ? 1 : 0;
        limit = deffiles::ReadInt(inf, "Plc Info", "limit", kDefaultIdbLimit);
        if (limit < 1) limit = kDefaultIdbLimit;
    };
    read(t.g_strPlc1Inf, g_IdbSwitches.m_bIdbCom1, g_IdbSwitches.m_nIdbLimitCom1);
    read(t.g_strPlc2Inf, g_IdbSwitches.m_bIdbCom2, g_IdbSwitches.m_nIdbLimitCom2);
}

int IdbRowLimit(int port) {
    const int limit = port == 1 ? g_IdbSwitches.m_nIdbLimitCom1 : g_IdbSwitches.m_nIdbLimitCom2;
    return limit < 1 ? kDefaultIdbLimit : limit;
}
