/*
 * Runs the newer products' firmware, COM1/COM2 driver and project downloads over a CUnitLink. It
 * also holds the steps that the transfer namespace offers both generations: opening and checking
 * firmware and driver files, building the driver setup record, checking the unit's drivers against
 * the project and receiving an upload's setup record. A CTransferTasks makes its LineAdapter the
 * port's reporter for its lifetime and puts the previous reporter back when destroyed.
 * m_bFailureShown is cleared at each handshake and lets only the first failure message of a task
 * through. Every download opens and checks its file before the unit is contacted, and handshakes
 * again before each later command.
 */
#include "link/TransferTasks.h"
#include "link/TransferFileCheck.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "model/RunTimeState.h"
#include "compiler/IdbImage.h"
#include "compiler/ProjectImage.h"
#include "link/DeviceLink.h"
#include "plc/DefinitionFiles.h"
#include "plc/PlcRegisterTables.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Text.h"

// Set here only by CheckUnitDrivers: 0 when the person went on despite a driver mismatch, -1 when
// they declined.
int g_nDownloadResult = 0;
int g_nUploadResult = 0;
// Rebuilt on each OpenFirmwareFile call; g_strFirmwareFile holds the path used, emptied when the
// folder has no firmware file.
std::vector<std::string> g_arrFirmwareFiles;
std::string g_strFirmwareFile;

namespace {

// The product whose driver record and driver check take COM1's PLC data for both ports and whose
// project download ends after the setup record.
constexpr unsigned kThreePortProduct = 84;
// The pause after a command's echo before data follow; it is also passed as the answer pause to
// SendCommandReadAnswer.
constexpr uint32_t kCommandPauseMs = 1000;
// An upload's first answer byte with this value means the unit holds no project.
constexpr uint8_t kNoProjectStatus = 0xFF;
// The image as the unit takes it: the project data length travels in two bytes.
constexpr size_t kMaxProjectData = 65535;

std::string BaseName(const std::string& path) {
    // Either slash separates, so "a\b/c.abs" gives "c.abs"; a path with neither comes back whole.
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool EndsWithNoCase(const std::string& text, const std::string& tail) {
    // Text shorter than the tail never matches; "FW.ABS" matches ".abs".
    return text.size() >= tail.size() &&
           platform::EqualsNoCase(text.substr(text.size() - tail.size()), tail);
}

std::string ProductSubFolder(const std::string& folder) {
    // The trailing backslash lets a file name be appended straight on, as OpenFirmwareFile and
    // OpenDriverFile do.
    return deffiles::ProductFolder(g_szProductName) + "\\" + folder + "\\";
}

// The whole file, read through the safe layer: a directory, FIFO or device in its place,
// or a file too large for a unit, is refused like a missing one.
bool OpenForReading(const std::string& path, std::istringstream& file) {
    std::string bytes, error;
    // An empty path fails here before any read, so a folder with no firmware file ends in the same
    // message as an unreadable one.
    if (path.empty() || !platform::ReadFileSafely(path, platform::kTransferFileCap, bytes, error)) return false;
    file.str(std::move(bytes));
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// What both generations do alike

namespace transfer {

// Picks the firmware file among the .abs files of the product's Firmware folder: the reporter's
// chooser when there are several, the one file when there is one, none otherwise. On a missing,
// unreadable or empty file it shows the message, resets progress, closes the port and returns -1.
// A cancelled choice returns kNoFirmwareChosen with no message and the port left open. On 0, file
// holds the whole file.
int OpenFirmwareFile(ITransferReporter& reporter, CSerialPort& port, std::istringstream& file) {
    const std::string folder = ProductSubFolder("Firmware");
    g_arrFirmwareFiles.clear();
    for (const std::string& name : platform::ListDirectory(platform::ResolvePath(folder)))
        if (EndsWithNoCase(name, ".abs")) g_arrFirmwareFiles.push_back(folder + name);

    if (g_arrFirmwareFiles.size() > 1) {
        std::string chosen = reporter.ChooseFirmwareFile(g_arrFirmwareFiles, folder);
        if (chosen.empty()) return kNoFirmwareChosen;  // cancelled: nothing is sent
        g_strFirmwareFile = chosen;
    } else if (g_arrFirmwareFiles.size() == 1) {
        g_strFirmwareFile = g_arrFirmwareFiles.front();
    } else {
        g_strFirmwareFile.clear();
    }
    if (!OpenForReading(g_strFirmwareFile, file)) {
        reporter.ShowMessage(kMsgFirmwareFile, "", linkmb::kOk);
        reporter.SetProgressPos(0);
        port.Close();
        return -1;
    }
    // A file that reads but holds nothing is named by EmptyFileProblem rather than reported as
    // missing.
    if (file.str().empty()) {
        reporter.ShowMessage(EmptyFileProblem(g_strFirmwareFile), "", linkmb::kOk);
        reporter.SetProgressPos(0);
        port.Close();
        return -1;
    }
    // Only the base name is shown.
    reporter.SetFileName(BaseName(g_strFirmwareFile));
    return 0;
}

// Reads the resolved path again: the sentence comes back only when the read succeeds with zero
// bytes; a file that cannot be read or holds bytes gives an empty string.
std::string EmptyFileProblem(const std::string& path) {
    const std::string resolved = platform::ResolvePath(path);
    std::string bytes, error;
    if (!platform::ReadFileSafely(resolved, platform::kTransferFileCap, bytes, error) || !bytes.empty())
        return std::string();
    return "The file \"" + resolved + "\" is empty: it is not sent to the unit.";
}

// The driver's file name is the Com1PlcFilename or Com2PlcFilename entry of the "Plc Info" section
// in a PLC definition file: PLC1's for COM1 and for the three-port product, PLC2's otherwise. A
// missing entry yields deffiles::kCorruptPlcFile as the name. Failures show a message, reset
// progress, close the port and return an empty name.
std::string OpenDriverFile(ITransferReporter& reporter, CSerialPort& port, int which, std::istringstream& file) {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    const bool fromPlc1 = which == 1 || g_nDeviceId == kThreePortProduct;
    const std::string name = platform::GetPrivateProfileString(
        "Plc Info", which == 1 ? "Com1PlcFilename" : "Com2PlcFilename", deffiles::kCorruptPlcFile, 80,
        fromPlc1 ? t.g_strPlc1Inf : t.g_strPlc2Inf);
    if (!OpenForReading(ProductSubFolder("Drivers") + name, file)) {
        reporter.ShowMessage(kMsgDriverFile, "", linkmb::kOk);
        reporter.SetProgressPos(0);
        port.Close();
        return std::string();
    }
    if (file.str().empty()) {
        reporter.ShowMessage(EmptyFileProblem(ProductSubFolder("Drivers") + name), "", linkmb::kOk);
        reporter.SetProgressPos(0);
        port.Close();
        return std::string();
    }
    reporter.SetFileName(name);
    return name;
}

// Reads up to kDriverRecordSize bytes starting at recordOffset, or at 0 when the file is shorter
// than that offset. Example: a 10000-byte file with offset 16384 is read from 0. length receives
// the count actually read. The returned vector is always full size, with unread bytes left zero.
std::vector<uint8_t> DriverSetupRecord(std::istream& file, int which, long recordOffset, size_t& length) {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    // The three-port product names the COM1 PLC in both records.
    const bool fromPlc1 = which == 1 || g_nDeviceId == kThreePortProduct;
    // Earlier reads may have left eof or fail set, which would make the seeks below fail.
    file.clear();
    file.seekg(0, std::ios::end);
    std::streamoff offset = recordOffset;
    if (file.tellg() < offset) offset = 0;
    std::vector<uint8_t> record(kDriverRecordSize, 0);
    file.seekg(offset, std::ios::beg);
    file.read(reinterpret_cast<char*>(record.data()), static_cast<std::streamsize>(record.size()));
    length = static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0));
    // The first three bytes are replaced by project data. The register width follows `which` even
    // on the three-port product, while the PLC id and model number follow fromPlc1.
    record[0] = static_cast<uint8_t>(which == 1 ? t.g_nPlc1RegWidth : t.g_nPlc2RegWidth);
    record[1] = static_cast<uint8_t>(platform::Atoi(fromPlc1 ? t.g_strPLC1Id : t.g_strPLC2Id));
    record[2] = static_cast<uint8_t>(platform::Atoi(fromPlc1 ? t.g_strPlc1ModelNo : t.g_strPlc2ModelNo));
    return record;
}

// Returns 1 to go on, 0 when the person declined a mismatch, and -1 after showing the comm error.
// An answer other than the expected echo that is not silence also returns 1, without comparing
// anything.
int CheckUnitDrivers(CUnitLink& link, ITransferReporter& reporter) {
    const CPlcRegisterTables& t = g_PlcRegisterTables;
    reporter.SetProgressPos(4);
    const AnswerResult drivers = link.SendCommandReadAnswer(unitcmd::kDrivers, kCommandPauseMs, unitcmd::kDrivers);
    if (drivers == AnswerResult::None) {
        reporter.MarkLine(kLineStep, LineState::Failed, 0);
        reporter.ShowMessage(kMsgCommError, "", linkmb::kOk);
        return -1;
    }
    if (drivers != AnswerResult::Expected) return 1;  // nothing to compare
    // The report gives COM1's PLC number and model, then COM2's; its fifth byte is read but not
    // used.
    uint8_t report[5];
    if (link.Port().Read(report, sizeof report) == -1) {
        reporter.ShowMessage(kMsgCommError, "", linkmb::kOk);
        return -1;
    }
    // Only the PLC numbers are compared, not the models, and the three-port product compares COM1
    // alone. Example: PLC1 id "5" matches report[0] == 5.
    const bool match = report[0] == platform::Atoi(t.g_strPLC1Id) &&
                       (g_nDeviceId == kThreePortProduct || report[2] == platform::Atoi(t.g_strPLC2Id));
    if (match) {
        reporter.MarkLine(kLineStep, LineState::Succeeded, 0);
        return 1;
    }
    // Looks up the PLC name and the model's name in the definition file of the reported PLC
    // number; a missing entry gives kCorruptPlcFile.
    auto read = [](int plcNo, int model, std::string& name, std::string& modelName) {
        const std::string file = deffiles::PlcDefinitionFile(g_szProductName, std::to_string(plcNo));
        name = platform::GetPrivateProfileString("Plc Info", "Plc Name", deffiles::kCorruptPlcFile, 80, file);
        modelName = platform::GetPrivateProfileString("Plc Info", "Plc" + std::to_string(model),
                                                      deffiles::kCorruptPlcFile, 80, file);
    };
    std::string name1, model1, name2, model2;
    read(report[0], report[1], name1, model1);
    read(report[2], report[3], name2, model2);
    const std::string prompt = "Quorvex is configured for drivers-  \n \nCom1:" + name1 + "(" + model1 + ") \n" +
                               "Com2:" + name2 + "(" + model2 + ")" +
                               "\n\n Project has different configuration.\nDo you want to continue ?";
    if (reporter.ShowMessage(prompt, "Error", linkmb::kYesNo) == linkmb::kIdYes) {
        g_nDownloadResult = 0;
        return 1;
    }
    // DownloadProject turns this 0 into its own return of 0, with nothing sent.
    g_nDownloadResult = -1;
    return 0;
}

// Reads the upload answer that follows the upload command. A first byte of kNoProjectStatus has
// one more byte read, whose result is not checked, before the no-project message and -1. Otherwise
// the status byte is dropped and the next kSetupRecordSize bytes form the record. The record is
// acknowledged and decoded before its check byte arrives, so it is decoded even when a later read
// fails. After a second acknowledgement and a pause, three closing bytes end the exchange. Each
// failed read shows the comm error.
int ReceiveUploadSetup(CSerialPort& port, ITransferReporter& reporter, const std::function<void(const uint8_t*)>& decode) {
    auto commError = [&] {
        reporter.ShowMessage(kMsgCommError, "", linkmb::kOk);
        return -1;
    };
    if (port.ReadByte() == -1) return commError();
    if (port.GetReceivedByte() == kNoProjectStatus) {
        port.ReadByte();
        reporter.ShowMessage(kMsgNoProject, "", linkmb::kOk);
        return -1;
    }
    uint8_t record[kSetupRecordSize];
    if (port.Read(record, sizeof record) == -1) return commError();
    port.WriteByte(unitcmd::kAck);
    decode(record);
    if (port.ReadByte() == -1) return commError();  // the record's check byte, not compared
    port.WriteByte(unitcmd::kAck);
    port.GetClock().Sleep(kCommandPauseMs);
    uint8_t closing[3];
    if (port.Read(closing, sizeof closing) == -1) return commError();
    return 0;
}

}  // namespace transfer

// ---------------------------------------------------------------------------------------
// Reports

int CTransferTasks::LineAdapter::ShowMessage(const std::string& text, const std::string& caption,
                                             unsigned flags) {
    // The port reports only failures: the first one of a task is the one shown.
    if (text == kMsgCommError && m_owner.m_bFailureShown) return linkmb::kIdOk;
    // Any message that gets through marks the task as failed, so a comm error that follows it,
    // from the port or from CommError, is not shown.
    m_owner.m_bFailureShown = true;
    return m_owner.m_reporter.ShowMessage(text, caption, flags);
}

bool CTransferTasks::LineAdapter::StopAsked() { return m_owner.m_reporter.StopAsked(); }

void CTransferTasks::LineAdapter::SetProgressPos(int position) {
    m_owner.m_reporter.SetProgressPos(position);
}

void CTransferTasks::LineAdapter::MarkConnection(LineState state) {
    // While the project task opens, a good connection keeps the idle icon.
    int icon = 0;
    // Only a success during the project step gets the idle icon; every other state keeps its own
    // icon.
    if (state == LineState::Succeeded && m_owner.m_bProjectStep) icon = IDB_STATUS_IDLE;
    m_owner.m_reporter.MarkLine(kLineConnect, state, icon);
}

void CTransferTasks::LineAdapter::MarkStep(LineState state) {
    // m_nStepLine is set just before SendFramedBlock, so the link's record routine marks kLineStep
    // for a driver and kLineSetup for a project.
    m_owner.m_reporter.MarkLine(m_owner.m_nStepLine, state, 0);
}

CTransferTasks::CTransferTasks(CSerialPort& port, ITransferReporter& reporter)
    : m_port(port), m_reporter(reporter), m_adapter(*this), m_link(port),
      m_pPreviousReporter(&port.GetReporter()) {
    // From here on the port's own failure messages pass through the adapter and its once-per-task
    // rule.
    m_port.SetReporter(&m_adapter);
}

CTransferTasks::~CTransferTasks() { m_port.SetReporter(m_pPreviousReporter); }

void CTransferTasks::CommError() {
    // Shows at most once per task; m_bFailureShown is cleared only by ConnectToUnit.
    if (m_bFailureShown) return;
    m_bFailureShown = true;
    m_reporter.ShowMessage(kMsgCommError, "", linkmb::kOk);
}

void CTransferTasks::CommErrorUnlessLinkFailed() {
    if (g_bLinkFailed != 1) CommError();
}

// Example: a block size of 0, as ReadTransferBlockSize gives for an unknown product, is refused
// with the stop-icon message.
bool CTransferTasks::CheckBlockSize(int maxBlockSize) {
    if (m_nBlockSize >= 1 && m_nBlockSize <= maxBlockSize) return true;
    m_reporter.ShowMessage(InvalidBlockSizeMessage(m_nBlockSize, maxBlockSize), "",
                           linkmb::kOk | linkmb::kIconStop);
    return false;
}

int CTransferTasks::ReadTransferBlockSize(const std::string& product) {
    const int entry = deffiles::FindProductEntry(product);
    // A product entry of 0 counts as not found and gives a block size of 0.
    return entry ? platform::Atoi(deffiles::ReadProductDSize(entry)) : 0;
}

int CTransferTasks::ConnectToUnit() {
    m_bFailureShown = false;  // every task starts with a handshake
    HandshakeOptions options;
    options.expectedProductCode = static_cast<uint8_t>(g_nDeviceId & 0xFF);
    // The alternate handshake command is used only when both flags are 1. A reply from the
    // alternate group sets the product flag, and nothing here clears it again.
    options.alternateCommand = m_bAltHandshakeProduct == 1 && m_bAltHandshakeFirmware == 1;
    HandshakeResult result;
    const int rc = m_link.ConnectToUnit(options, &result);
    if (result.outcome != HandshakeOutcome::NoAnswer && result.alternateGroup)
        m_bAltHandshakeProduct = 1;
    // Ended by the person's stop: no failure of the unit to say.
    m_bHandshakeStopped = result.stopped;
    // Marking the failure as shown keeps CommError silent for the rest of the task.
    if (result.stopped) m_bFailureShown = true;
    return rc;
}

// ---------------------------------------------------------------------------------------
// Firmware and drivers

int CTransferTasks::DownloadFirmware() {
    // The block size is checked before the file, so a bad one stops the task before the folder is
    // looked at or the person asked to choose.
    if (!CheckBlockSize(CUnitLink::kMaxFileBlockSize)) return -1;
    std::istringstream file;
    // Both -1 and kNoFirmwareChosen are passed on; the open routine has already shown any message.
    if (const int opened = transfer::OpenFirmwareFile(m_reporter, m_port, file); opened != 0) return opened;

    if (ConnectToUnit() != 0) {
        CommErrorUnlessLinkFailed();
        return -1;
    }
    // Every task's first stream is a safe point: the unit still holds what it held.
    if (m_reporter.StopAsked()) {
        m_reporter.SetFileName("");
        return kTransferStopped;
    }
    Progress(1);
    // From the command onward a failure leaves the port open here.
    if (m_link.SendCommandWaitEcho(unitcmd::kFirmware) != AnswerResult::Expected) {
        CommError();
        return -1;
    }
    Sleep(kCommandPauseMs);
    Progress(10);
    // Kind 1 sends the whole firmware file from offset 0 in m_nBlockSize blocks.
    if (m_link.SendFileBlocks(file, 0, m_nBlockSize, 1) != 0) {
        m_reporter.ShowMessage(kMsgFirmwareError, "", linkmb::kOk);
        Progress(0);
        return -1;
    }
    // The file name is cleared only on success.
    m_reporter.SetFileName("");
    return 0;
}

int CTransferTasks::DownloadCom1Driver() { return DownloadDriver(1); }
int CTransferTasks::DownloadCom2Driver() { return DownloadDriver(2); }

// Sequence: file, handshake, stop check, setup command, setup record, second handshake, driver
// command, driver file. The two drivers differ only in commands, record offset and progress: COM1
// moves through 4, 5 and 10, COM2 straight to 10.
int CTransferTasks::DownloadDriver(int which) {
    if (!CheckBlockSize(CUnitLink::kMaxFileBlockSize)) return -1;
    const bool com1 = which == 1;
    const uint8_t setupCommand = com1 ? unitcmd::kCom1DriverSetup : unitcmd::kCom2DriverSetup;
    const uint8_t driverCommand = com1 ? unitcmd::kCom1Driver : unitcmd::kCom2Driver;

    // The file first: one that cannot be sent is named before the unit hears anything.
    std::istringstream file;
    if (transfer::OpenDriverFile(m_reporter, m_port, which, file).empty()) return -1;
    Progress(0);
    if (ConnectToUnit() != 0) {
        Mark(kLineStep, LineState::Failed);
        CommErrorUnlessLinkFailed();
        return -1;
    }
    if (m_reporter.StopAsked()) {  // the unit keeps its driver whole
        m_reporter.SetFileName("");
        return kTransferStopped;
    }
    if (com1) Progress(4);
    const AnswerResult echo = m_link.SendCommandWaitEcho(setupCommand);
    if (echo != AnswerResult::Expected) {
        Mark(kLineStep, LineState::Failed);
        // Only silence shows the comm error; a wrong answer just fails with the step line marked.
        if (echo == AnswerResult::None) CommError();
        return -1;
    }
    Sleep(kCommandPauseMs);
    Progress(com1 ? 5 : 10);


    size_t n = 0;
    const std::vector<uint8_t> record =
        transfer::DriverSetupRecord(file, which, com1 ? kCom1DriverRecordOffset : kCom2DriverRecordOffset, n);
    if (com1) Progress(10);

    // A record the unit did not take fails the task; the record routine has marked the
    // line and shown its message where one is due.
    m_nStepLine = kLineStep;
    // Only the n bytes actually read are sent, not the full record.
    if (m_link.SendFramedBlock(record.data(), n) != 0) return -1;
    Mark(kLineStep, LineState::Succeeded);

    // A fresh handshake comes before the driver command, as before each command in these tasks.
    if (ConnectToUnit() != 0) {
        Mark(kLineStep, LineState::Failed);
        CommErrorUnlessLinkFailed();
        return -1;
    }
    if (m_link.SendCommandReadAnswer(driverCommand, kCommandPauseMs, driverCommand) !=
        AnswerResult::Expected) {
        CommError();
        return -1;
    }
    // The whole driver file goes from offset 0, including the bytes the setup record was built
    // from.
    if (m_link.SendFileBlocks(file, 0, m_nBlockSize, 1) != 0) {
        m_reporter.ShowMessage(kMsgDriverError, "", linkmb::kOk);
        Progress(0);
        return -1;
    }
    m_reporter.SetFileName("");
    return 0;
}

// ---------------------------------------------------------------------------------------
// Project

int CTransferTasks::ReadUnitFirmware() {
    // Clearing the project-step flag makes later connection successes use their own icon again.
    m_bProjectStep = 0;
    const AnswerResult answer =
        m_link.SendCommandReadAnswer(unitcmd::kUnitInfo, kCommandPauseMs, unitcmd::kUnitInfo);
    // Only silence ends the task. Any answer other than the expected one returns 0 and leaves
    // m_strUnitFirmware as it was.
    if (answer == AnswerResult::None) {
        // Nothing more can be said to a unit that does not answer: the task ends here.
        m_port.Close();
        return -1;
    }
    if (answer == AnswerResult::Expected) {
        char info[21];
        // Prefilled so that bytes a failed read did not reach are '0'; the read's result is not
        // checked.
        std::fill(std::begin(info), std::end(info), '0');
        m_port.Read(info, sizeof info);
        std::string version(info, 6);
        // The version is the first six bytes up to the first NUL. Example: bytes "V12\0\0\0" give
        // "V12".
        m_strUnitFirmware = version.substr(0, version.find('\0'));
    }
    return 0;
}

int CTransferTasks::CompareUnitFirmware() const {
    CDeviceLink lookup;
    // Returns whatever the device-link lookup returns for the product id and the unit's version.
    return lookup.GetProductFirmwareVersion(static_cast<int>(g_nDeviceId), m_strUnitFirmware);
}

bool CTransferTasks::ReadIdbImages(CompiledProject& compiled) {
    const bool modified = g_bProjectModified == 1;
    // Ports 1 and 2 fill idb[0] and idb[1]. A modified project takes the working copies, otherwise
    // the files saved with the project.
    for (int port = 1; port <= 2; ++port) {
        const std::string path = modified ? WorkingIdbPath(g_szProductName, port)
                                          : ProjectIdbPath(g_strPrjFileLastIo, port);
        const std::string resolved = platform::ResolvePath(path);
        std::string reason;
        // An image must both read within the project-file cap and pass CheckIdbImage. A failure
        // names the path and reason, closes the port and stops at that port.
        if (!platform::ReadFileSafely(resolved, platform::kProjectFileCap, compiled.idb[port - 1], reason) ||
            !CheckIdbImage(compiled.idb[port - 1], reason)) {
            m_reporter.ShowMessage((modified ? kMsgOpenIdbFiles : kMsgOpenIntermediate) + "\n\"" + resolved + "\": " +
                                       reason + ".",
                                   "", linkmb::kOk);
            m_port.Close();
            return false;
        }
    }
    return true;
}

int CTransferTasks::DownloadProject() {
    CompiledProject compiled;
    // Reads WritePrj.hex as it is now; the port is closed before the message is shown.
    if (!platform::ReadFileBytes(platform::ResolvePath(WritePrjPath()), compiled.image)) {
        m_port.Close();
        m_reporter.ShowMessage(WritePrjPath() + " was not found.", "", linkmb::kOk | linkmb::kIconExclamation);
        return -1;
    }
    if (!ReadIdbImages(compiled)) return -1;
    return DownloadProject(compiled);
}

int CTransferTasks::DownloadProject(const CompiledProject& compiled) {
    if (!CheckBlockSize(CUnitLink::kMaxProjectBlockSize)) return -1;

    // The download image: the project image, the internal-database images, the features.
    const std::string& project = compiled.image;
    // An image shorter than kImageBlocksOffset is refused before the unit is contacted.
    if (project.size() < kImageBlocksOffset) {
        m_port.Close();
        m_reporter.ShowMessage("The project image WritePrj.hex is incomplete (" + std::to_string(project.size()) +
                                   " bytes). Nothing was sent to the unit.",
                               "", linkmb::kOk | linkmb::kIconStop);
        return -1;
    }
    const std::string image = ComposeDownloadImage(project, compiled.idb[0], compiled.idb[1]);
    // Everything from the block-count offset to the end goes in the data stream. The unit takes
    // the length in two bytes, so 70000 is refused while 65535 passes.
    const size_t dataLength = image.size() - kImageBlockCountOffset;
    if (dataLength > kMaxProjectData) {
        m_port.Close();
        m_reporter.ShowMessage("The project is too large for the unit: its image holds " +
                                   std::to_string(dataLength) + " bytes, the unit takes at most " +
                                   std::to_string(kMaxProjectData) + ". Nothing was sent to the unit.",
                               "", linkmb::kOk | linkmb::kIconStop);
        return -1;
    }

    Progress(0);
    if (ConnectToUnit() != 0) {
        Mark(kLineStep, LineState::Failed);
        Mark(kLineSetup, LineState::Failed);
        CommErrorUnlessLinkFailed();
        return -1;
    }
    const int drivers = transfer::CheckUnitDrivers(m_link, m_reporter);
    // 1 goes on; a declined mismatch returns 0, a comm failure -1.
    if (drivers != 1) return drivers == 0 ? 0 : -1;
    // The last point at which the unit still holds its old project whole.
    if (m_reporter.StopAsked()) return kTransferStopped;

    if (ConnectToUnit() != 0) {
        Mark(kLineStep, LineState::Failed);
        Mark(kLineSetup, LineState::Failed);
        CommErrorUnlessLinkFailed();
        return -1;
    }
    // Without the echo there is nothing to send the image after: the task ends.
    if (m_link.SendCommandWaitEcho(unitcmd::kProjectSetup) != AnswerResult::Expected) {
        Mark(kLineSetup, LineState::Failed);
        CommError();
        return -1;
    }
    Sleep(kCommandPauseMs);

    m_reporter.SetFileName("WritePrj.hex");
    // The composed image is left on disk beside WritePrj.hex, as the unit's tools expect it.
    if (!platform::WriteFileBytes(platform::ResolvePath(DummyPrjPath()), image)) {
        m_port.Close();
        m_reporter.ShowMessage(kMsgCreateDummy, "", linkmb::kOk);
        return -1;
    }

    std::vector<uint8_t> record(image.begin() + kSetupRecordOffset,
                                image.begin() + kSetupRecordOffset + kSetupRecordSize);
    Progress(10);
    // High byte first: a length of 4660 (0x1234) is stored as 0x12, 0x34.
    record[kSetupDataLengthOffset] = static_cast<uint8_t>(dataLength >> 8);
    record[kSetupDataLengthOffset + 1] = static_cast<uint8_t>(dataLength & 0xFF);
    m_nStepLine = kLineSetup;
    // The vector overload sends the whole kSetupRecordSize record.
    if (m_link.SendFramedBlock(record) != 0) return -1;  // the record routine has reported it
    Mark(kLineSetup, LineState::Succeeded);

    if (ConnectToUnit() != 0) {
        Mark(kLineSetup, LineState::Failed);
        CommErrorUnlessLinkFailed();
        return -1;
    }
    // For this product the download ends successfully after the setup record and its handshake.
    if (g_nDeviceId == kThreePortProduct) return 0;  // its project has no data stream

    if (m_link.SendCommandReadAnswer(unitcmd::kProject, kCommandPauseMs, unitcmd::kProject) !=
        AnswerResult::Expected) {
        CommError();
        return -1;
    }
    // The stream is one lead byte followed by the dataLength bytes, dataLength + 1 bytes in all.
    std::string stream(1, static_cast<char>(unitcmd::kProjectLead));
    stream.append(image, kImageBlockCountOffset, std::string::npos);
    m_reporter.BeginWaitCursor();
    // SendBlocks cuts the stream into m_nBlockSize pieces, with kMaxProjectBlockSize as the upper
    // bound. kMsgProjectError is handed to it for a failure, and nothing more is shown here.
    if (m_link.SendBlocks(reinterpret_cast<const uint8_t*>(stream.data()), stream.size(), m_nBlockSize,
                          CUnitLink::kMaxProjectBlockSize, kMsgProjectError) != 0)
        return -1;
    m_reporter.SetFileName("");
    return 0;
}
