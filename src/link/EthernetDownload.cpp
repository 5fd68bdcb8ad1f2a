#include "link/EthernetDownload.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <unistd.h>

#include "link/TransferFileCheck.h"
#include "plc/DefinitionFiles.h"
#include "plc/PlcRegisterTables.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Text.h"

uint8_t g_abUnitIp[4] = {192, 168, 0, 0};
int g_nEthDownloadPort = 5000;
uint32_t g_nEthBlockSize = 1024;
int g_bEthDownloading = 0;
std::string g_szDownloadFile;
uint32_t g_nDownloadOffset = 0;

namespace {

constexpr uint16_t kHeaderMark = 94;
constexpr int kProgressFull = 200;  // the end of the dialog's bar
constexpr size_t kMostBlockForms = 16;  // a unit that varies its answers more shows no more
const std::string kMsgFirmwareFile =  // string 60023
    "Firmware file corrupt or not found. Please ensure that the correct firmware file  is in "
    "the Firmware sub-directory.";
const std::string kMsgDriverFile =  // string 60024
    "Driver file corrupt or not found. Please ensure that the correct Driver file for the "
    "selected PLC is in the Driver sub-directory.";

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Readable(const std::string& path) {
    return !path.empty() && platform::FileExists(platform::ResolvePath(path)) &&
           ::access(platform::ResolvePath(path).c_str(), R_OK) == 0;
}

// The header answer ends at a line end or another sign that is not part of a word.
bool EndsHeaderAnswer(const std::string& answer) {
    for (char c : answer)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ') return true;
    return false;
}

// A line end, blank or NUL: what closes an answer or stands between two.
bool IsFiller(char c) { return c == '\r' || c == '\n' || c == '\0' || c == ' ' || c == '\t'; }

// What is left of an answer's line (its line end, blanks, NUL) between two answers.
void DropFiller(std::string& pending) {
    size_t n = 0;
    while (n < pending.size() && IsFiller(pending[n])) ++n;
    pending.erase(0, n);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A block answer as the unit forms it: without the line ends and blanks that close it, each
// run of digits (a count or a size the unit puts in each answer) written as one 0.
std::string FormOf(const std::string& answer) {
    size_t end = answer.size();
    while (end > 0 && IsFiller(answer[end - 1])) --end;
    std::string form;
    for (size_t i = 0; i < end; ++i)
        if (!IsDigit(answer[i]) || form.empty() || !IsDigit(form.back())) form += IsDigit(answer[i]) ? '0' : answer[i];
    return form;
}

// How far `text` agrees with a block answer of the unit's form. A run of digits in the form
// stands for any run of digits (a count or a size the unit puts in each answer).
enum class FormFit { Partial, Whole, Other };
FormFit FitForm(const std::string& form, const std::string& text, size_t& used) {
    size_t f = 0, t = 0;
    while (f < form.size()) {
        if (t == text.size()) return FormFit::Partial;
        if (IsDigit(form[f])) {
            if (!IsDigit(text[t])) return FormFit::Other;
            while (f < form.size() && IsDigit(form[f])) ++f;
            while (t < text.size() && IsDigit(text[t])) ++t;
            continue;
        }
        if (form[f] != text[t]) return FormFit::Other;
        ++f, ++t;
    }
    used = t;
    return FormFit::Whole;
}

void PutLittle32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> CEthernetDownload::BuildHeader(uint64_t length, uint8_t kind) {
    std::vector<uint8_t> header(kHeaderBytes, 0);
    header[0] = uint8_t(kHeaderMark & 0xFF);
    header[1] = uint8_t(kHeaderMark >> 8);
    PutLittle32(header, 4, g_nEthBlockSize);
    PutLittle32(header, 8, uint32_t((length + g_nEthBlockSize - 1) / g_nEthBlockSize));
    header[12] = kind;
    return header;
}

std::string CEthernetDownload::ProductFolder(const std::string& sub) const {
    return deffiles::ProductFolder(m_product) + "\\" + sub + "\\";
}

int CEthernetDownload::Run(const std::string& product, const uint8_t (&address)[4], uint16_t port) {
    m_product = product;
    std::copy(std::begin(address), std::end(address), m_address);
    m_port = port;
    m_blockForms.clear();  // a new download: the unit's answers are learned anew
    g_nDownloadOffset = 0;
    m_reporter.SetFileName("");
    m_reporter.SetProgressPos(10);
    g_bEthDownloading = 1;

    auto stop = [&](const std::string& status) {
        if (!status.empty()) m_reporter.SetStatusText(status);
        m_reporter.SetFileName("");
        m_reporter.SetProgressPos(0);
        g_bEthDownloading = 0;
        return -1;
    };
    if (DownloadFirmware() != 0) return stop(kEthFirmwareFailed);
    if (DownloadCom1Driver() != 0) return stop(kEthCom1Failed);
    if (DownloadCom2Driver() != 0) return stop(kEthCom2Failed);
    if (DownloadProject() != 0) return stop(std::string());
    g_bEthDownloading = 0;
    return 0;
}

int CEthernetDownload::DownloadFirmware() {
    g_nDownloadOffset = 0;
    const std::string folder = ProductFolder("Firmware");
    std::vector<std::string> files;
    for (const std::string& name : platform::ListDirectory(platform::ResolvePath(folder)))
        if (name.size() > 4 && platform::EqualsNoCase(name.substr(name.size() - 4), ".abs"))
            files.push_back(folder + name);
    std::string path = folder + "*.abs";
    if (files.size() == 1) {
        path = files.front();
    } else if (files.size() > 1) {
        path = m_reporter.ChooseFirmwareFile(folder);
        if (path.empty()) {
            m_reporter.SetProgressPos(0);
            return -1;
        }
    }
    if (!Readable(path)) {
        m_reporter.ShowMessage(kMsgFirmwareFile, "", linkmb::kOk);
        m_reporter.SetProgressPos(0);
        return -1;
    }
    if (RefusedEmpty(path)) return -1;
    m_reporter.SetProgressPos(30);
    m_reporter.SetFileName(BaseName(path));
    g_szDownloadFile = path;
    m_reporter.SetStatusText("   Downloading Firmware..");
    if (SendFileTcp(path, 0) != 0) {
        m_reporter.SetStatusText("   Download failed.");
        m_reporter.SetProgressPos(0);
        return -1;
    }
    m_reporter.SetStatusText("   Fimware is successfully downloaded.");
    return 0;
}

int CEthernetDownload::DownloadCom1Driver() { return DownloadDriver(1); }
int CEthernetDownload::DownloadCom2Driver() { return DownloadDriver(2); }

int CEthernetDownload::DownloadDriver(int which) {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    const std::string name = platform::GetPrivateProfileString(
        "Plc Info", which == 1 ? "Com1PlcFilename" : "Com2PlcFilename", deffiles::kCorruptPlcFile, 80,
        which == 1 ? t.g_strPlc1Inf : t.g_strPlc2Inf);
    const std::string path = ProductFolder("Drivers") + name;
    g_nDownloadOffset = 0;
    if (!Readable(path)) {
        m_reporter.ShowMessage(kMsgDriverFile, "", linkmb::kOk);
        m_reporter.SetProgressPos(0);
        return -1;
    }
    if (RefusedEmpty(path)) return -1;
    const std::string com = which == 1 ? "COM1" : "COM2";
    m_reporter.SetProgressPos(30);
    m_reporter.SetFileName(BaseName(path));
    g_szDownloadFile = path;
    m_reporter.SetStatusText("   Downloading " + com + " Driver..");
    if (SendFileTcp(path, uint8_t(which)) != 0) {
        m_reporter.SetStatusText("   Download Failed");
        m_reporter.SetProgressPos(0);
        return -1;
    }
    m_reporter.SetStatusText("   " + com + " Driver is successfully downloaded.");
    return 0;
}

int CEthernetDownload::DownloadProject() {
    g_nDownloadOffset = 0;
    const std::string path = platform::GetProgramFolder() + "DefaultPrj.hex";
    if (!Readable(path)) {
        m_reporter.SetStatusText(kEthProjectFailed);
        m_reporter.SetProgressPos(0);
        return -1;
    }
    m_reporter.SetProgressPos(30);
    m_reporter.SetFileName(BaseName(path));
    g_szDownloadFile = path;
    m_reporter.SetStatusText("   Downloading Project..");
    if (SendFileTcp(path, 3) != 0) {
        m_reporter.SetStatusText(kEthProjectFailed);
        m_reporter.SetProgressPos(0);
        return -1;
    }
    m_reporter.SetStatusText("   Project is successfully downloaded.");
    m_reporter.SetFileName(" ");
    m_reporter.SetStatusText(kEthCompleted);
    m_reporter.SetProgressPos(kProgressFull);  // a completed download shows a full bar
    return 0;
}

// A firmware or driver file without a byte is named and not sent.
bool CEthernetDownload::RefusedEmpty(const std::string& path) {
    const std::string empty = transfer::EmptyFileProblem(path);
    if (empty.empty()) return false;
    m_reporter.ShowMessage(empty, "", linkmb::kOk);
    m_reporter.SetProgressPos(0);
    return true;
}

int CEthernetDownload::SendFileTcp(const std::string& path, uint8_t kind) {
    std::copy(std::begin(m_address), std::end(m_address), g_abUnitIp);
    platform::TcpClient socket;
    if (!socket.Create()) {
        m_reporter.ShowMessage(kMsgInvalidSocket, "", linkmb::kOk);
        m_reporter.SetProgressPos(0);
        return -1;
    }
    m_reporter.SetProgressPos(50);
    const std::string address = std::to_string(m_address[0]) + "." + std::to_string(m_address[1]) + "." +
                                std::to_string(m_address[2]) + "." + std::to_string(m_address[3]);
    if (!socket.Connect(address, m_port, m_timeoutMs)) {
        m_reporter.ShowMessage(kMsgUnitNotFound, "", linkmb::kOk);
        m_reporter.SetProgressPos(0);
        return -1;
    }
    m_reporter.SetProgressPos(70);

    // The whole file is read once; a file that cannot be read now fails the send.
    std::string bytes, error;
    if (!platform::ReadFileSafely(path, platform::kTransferFileCap, bytes, error)) return 7;
    const std::vector<uint8_t> data(bytes.begin(), bytes.end());
    const std::vector<uint8_t> header = BuildHeader(data.size(), kind);
    m_reporter.SetProgressPos(100);
    if (!socket.Send(header.data(), header.size())) return 7;

    char answer[kBufferBytes];
    using Steady = std::chrono::steady_clock;
    // The unit's answers, read as they come (see readAnswer): what came and is not yet an
    // answer waits in `pending`.
    std::string pending;
    auto receiveWithin = [&](int waitMs, size_t most) {
        if (waitMs <= 0) return false;
        const long r = socket.Receive(answer, std::min(most, sizeof answer), waitMs);
        if (r > 0) pending.append(answer, size_t(r));
        return r > 0;
    };

    // The header answer: what one receive of at most 5 bytes brings. An answer that comes
    // in pieces ("R" then "DY\r") is waited for only as long as its pieces take to follow
    // one another, never a second answer time-out. Judged without its last byte: "OK"
    // refuses the file; any other answer, or none, lets the blocks follow.
    {
        bool more = receiveWithin(m_timeoutMs, kHeaderAnswerBytes);
        while (more && pending.size() < kHeaderAnswerBytes && !EndsHeaderAnswer(pending))
            more = receiveWithin(std::min(kPieceGapMs, m_timeoutMs), kHeaderAnswerBytes - pending.size());
        if (pending.size() > 1 && pending.compare(0, pending.size() - 1, "OK") == 0) {
            m_reporter.ShowMessage(kMsgHeaderRefused, "", linkmb::kOk);
            g_bEthDownloading = 0;
            return -1;
        }
        pending.clear();
    }

    // One answer of the unit, waited for within the answer time-out: all that one receive
    // brings, the line ends and blanks before it aside. A lone "O" is the first piece of a
    // block answer and waits for the rest. False when nothing (or only that "O") came in
    // time, or the unit closed the connection.
    auto readAnswer = [&](std::string& out, bool blockAnswer) {
        const auto deadline = Steady::now() + std::chrono::milliseconds(m_timeoutMs);
        for (;;) {
            DropFiller(pending);
            if (!pending.empty() && !(blockAnswer && pending == "O")) break;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
            if (!receiveWithin(int(left.count()), sizeof answer)) return false;
        }
        out.swap(pending);
        pending.clear();
        return true;
    };

    // After the last block the unit's form of block answer (learned from the blocks before)
    // tells how much of what came is that block's answer: text beyond a whole answer of
    // that form is the final answer. What still falls short of a form the unit has shown
    // waits for the rest; what fits no form is taken as the block answer alone. 1: the
    // final answer came with it (left in `pending`); 0: it is still to come; -1: the unit
    // said nothing more in time.
    auto splitLastAnswer = [&](std::string& reply) {
        const auto deadline = Steady::now() + std::chrono::milliseconds(m_timeoutMs);
        for (;;) {
            bool partial = false, whole = false;
            size_t longest = 0;
            for (const std::string& form : m_blockForms) {
                size_t used = 0;
                const FormFit fit = FitForm(form, reply, used);
                partial = partial || fit == FormFit::Partial;
                if (fit == FormFit::Whole) whole = true, longest = std::max(longest, used);
            }
            if (!partial) {
                if (!whole) return 0;
                pending = reply.substr(longest);
                reply.resize(longest);
                DropFiller(pending);
                return pending.empty() ? 0 : 1;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
            if (!receiveWithin(int(left.count()), sizeof answer)) return -1;
            reply += pending;
            pending.clear();
        }
    };

    const uint32_t blocks = uint32_t((data.size() + g_nEthBlockSize - 1) / g_nEthBlockSize);
    std::vector<uint8_t> block(g_nEthBlockSize);
    int finalCame = 0;
    for (uint32_t i = 0; i < blocks; ++i) {
        std::fill(block.begin(), block.end(), 0xFF);
        const size_t from = g_nDownloadOffset;
        // An offset left past the file by an earlier send is no block of this file.
        if (from >= data.size()) return 7;
        const size_t n = std::min<size_t>(g_nEthBlockSize, data.size() - from);
        std::copy(data.begin() + long(from), data.begin() + long(from + n), block.begin());
        if (!socket.Send(block.data(), block.size())) {
            m_reporter.SetProgressPos(0);
            return -1;
        }
        // The block's answer is judged by its first two characters. Nothing (or an "O" and
        // then silence) is no answer.
        std::string reply;
        if (!readAnswer(reply, true)) {
            m_reporter.SetProgressPos(0);
            return -1;
        }
        if (reply.compare(0, 2, "OK") != 0) return 6;
        // The unit says nothing more before it has the next block: all that receive brought
        // is this block's answer, and shows the unit's form of it.
        if (i + 1 < blocks) {
            const std::string form = FormOf(reply);
            if (m_blockForms.size() < kMostBlockForms &&
                std::find(m_blockForms.begin(), m_blockForms.end(), form) == m_blockForms.end())
                m_blockForms.push_back(form);
        } else {
            finalCame = splitLastAnswer(reply);
            if (finalCame < 0) return 8;
        }
        g_nDownloadOffset += g_nEthBlockSize;
        // The bar moves across the file's blocks, from where the header left it to the end.
        m_reporter.SetProgressPos(100 + int(100ull * (i + 1) / blocks));
    }
    m_reporter.SetProgressPos(200);
    // The final answer, unless it came with the last block's: the first answer after that.
    // A unit that says nothing more, or closes, fails the file.
    if (finalCame == 0) {
        std::string reply;
        if (!readAnswer(reply, false)) return 8;
    }
    m_reporter.SetProgressPos(200);
    socket.Close();
    return 0;
}
