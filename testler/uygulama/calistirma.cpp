/*
 * Runs the program as a child process and reads back what it leaves behind. baslat starts it,
 * bekle bounds its run, and calistir joins the two and keeps the error output. The log is parsed
 * afresh by gunluk on each call, so the waiting functions poll the file and need no channel to the
 * child. Settings reach the child through the environment, which OrtamDegiskeni changes in this
 * process and puts back when its scope ends.
 */
#include "testler/uygulama/calistirma.h"

#include <grp.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "cekirdek/kok.h"

namespace vesikon::deneme {

namespace fs = std::filesystem;

QString q(const fs::path& yol) { return QString::fromStdString(yol.string()); }

// The process id keeps test programs running at the same time out of each other's folders.
fs::path surec_klasoru() { return paket_koku() / "deneme_uygulama" / std::to_string(::getpid()); }

fs::path calisma_klasoru(const std::string& ad) {
    const fs::path klasor = surec_klasoru() / ad;
    // Process ids come round again, so an earlier run may have left files here. Two tests of one
    // process must not share a name, or the second clears the first's folder.
    fs::remove_all(klasor);
    fs::create_directories(klasor);
    return klasor;
}

fs::path program() { return paket_koku() / "vesikon"; }

fs::path paket_kopyala(const fs::path& hedef) {
    const fs::path kok = paket_koku();
    fs::create_directories(hedef);
    // copy_file throws when the target exists, so `hedef` must not hold a package yet.
    fs::copy_file(program(), hedef / "vesikon");
    for (const char* klasor : {"diller", "yardim", "cekirdek", "arayuz", "modeller"}) {
        for (auto i = fs::recursive_directory_iterator(kok / klasor);
             i != fs::recursive_directory_iterator(); ++i) {
            const auto& yol = i->path();
            const std::string uzanti = yol.extension().string();
            // Build files lie in the same folders; only data goes with the package.
            if (!i->is_regular_file() || yol.string().find("CMakeFiles") != std::string::npos ||
                (uzanti != ".json" && uzanti != ".md" && uzanti != ".svg" && uzanti != ".tflite"))
                continue;
            const fs::path kopya = hedef / fs::relative(yol, kok);
            fs::create_directories(kopya.parent_path());
            fs::copy_file(yol, kopya);
            // copy_file carries the permissions over; from a read-only source tree the copy could
            // not be altered by a test.
            fs::permissions(kopya, fs::perms::owner_write, fs::perm_options::add);
        }
    }
    return hedef / "vesikon";
}

void SurecSilici::operator()(QProcess* surec) const {
    if (surec->state() != QProcess::NotRunning) {
        surec->kill();
        surec->waitForFinished();
    }
    delete surec;
}

Surec baslat(const fs::path& yerel, const QStringList& argumanlar, const fs::path& prog,
             QProcess::ProcessChannelMode kanallar, std::optional<Kimlik> kimlik) {
    Surec surec(new QProcess);
    if (kimlik)
        surec->setChildProcessModifier([k = *kimlik] {
            // Runs in the child before exec. The groups go first, because after setuid the process
            // may no longer change them. _exit skips the exit handlers and buffers inherited from
            // the parent.
            if (::setgroups(1, &k.gid) != 0 || ::setgid(k.gid) != 0 || ::setuid(k.uid) != 0)
                ::_exit(127);
        });
    // The path's own bytes, which need not be UTF-8: Qt keeps what it reads
    // from the environment as bytes.
    const OrtamDegiskeni yerel_degiskeni("LOCALAPPDATA", yerel.c_str());
    // Copied while yerel_degiskeni still holds the new value; the child keeps it after this
    // process gets its old one back.
    auto ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert("QT_QPA_PLATFORM", "offscreen");
    surec->setProcessEnvironment(ortam);
    surec->setProcessChannelMode(kanallar);
    surec->start(q(prog), argumanlar);
    surec->waitForStarted();
    return surec;
}

Bitis bekle(QProcess& surec, int sure_ms) {
    // waitForFinished is also false for a process that never started, which gives the same {false,
    // -1}.
    if (!surec.waitForFinished(sure_ms)) {
        surec.kill();
        surec.waitForFinished();
        return {false, -1};
    }
    // Death by a signal is a CrashExit, so bitti is false then too.
    return {surec.exitStatus() == QProcess::NormalExit, surec.exitCode()};
}

Bitis calistir(const fs::path& yerel, const QStringList& argumanlar, const fs::path& prog,
               std::optional<Kimlik> kimlik) {
    const Surec surec = baslat(yerel, argumanlar, prog, QProcess::ForwardedOutputChannel, kimlik);
    // The wait drains the error pipe into QProcess's buffer, so a talkative child does not block
    // on a full pipe.
    Bitis bitis = bekle(*surec);
    bitis.konsol = surec->readAllStandardError().toStdString();
    std::fputs(bitis.konsol.c_str(), stderr);
    return bitis;
}

std::vector<Satir> gunluk(const fs::path& yerel) {
    std::vector<Satir> satirlar;
    std::istringstream metin(oku(yerel / "Vesikon" / "log" / "vesikon.log"));
    // "2026-10-12 14:03:05,123 INFO     vesikon: baslatiliyor"
    for (std::string s; std::getline(metin, s);) {
        if (!s.empty() && s.back() == '\r') s.pop_back();
        // The time and its space take 24 characters, the level 8 and a space 1, so a shorter line
        // has no room for a logger and message.
        if (s.size() < 34) continue;
        const std::string geri = s.substr(24);
        // In the sample, geri starts at "INFO", the name at 9 and ": " is found at 16, giving
        // "vesikon" and a message from 18. Only the first ": " splits, so a message may contain
        // more.
        const auto ad_basi = geri.find_first_not_of(' ', 8);
        const auto iki_nokta = geri.find(": ", ad_basi);
        if (iki_nokta == std::string::npos) continue;
        std::string seviye = geri.substr(0, 8);
        seviye.erase(seviye.find_last_not_of(' ') + 1);
        satirlar.push_back(
            {seviye, geri.substr(ad_basi, iki_nokta - ad_basi), geri.substr(iki_nokta + 2)});
    }
    return satirlar;
}

namespace {
bool bekle_ki(const fs::path& yerel, const std::function<bool(const std::vector<Satir>&)>& kosul,
              int sure_ms) {
    const QDeadlineTimer son(sure_ms);
    // The condition comes before the deadline, so even a time of 0 checks the log once.
    while (!kosul(gunluk(yerel))) {
        if (son.hasExpired()) return false;
        QThread::msleep(50);
    }
    return true;
}
}  // namespace

// Counts from the start of the log, so after an earlier run in the same folder `adet` must include
// its lines.
bool gunlukte_bekle(const fs::path& yerel, const std::string& mesaj, int adet, int sure_ms) {
    return bekle_ki(
        yerel, [&](const auto& satirlar) { return sayi(satirlar, mesaj) >= adet; }, sure_ms);
}

bool hazir_bekle(const fs::path& yerel, int sure_ms) {
    return bekle_ki(
        yerel,
        [](const auto& satirlar) {
            return std::any_of(satirlar.begin(), satirlar.end(),
                               [](const Satir& s) { return s.mesaj.starts_with("hazir surum="); });
        },
        sure_ms);
}

int sayi(const std::vector<Satir>& satirlar, const std::string& mesaj) {
    int n = 0;
    for (const auto& s : satirlar) n += s.mesaj == mesaj;
    return n;
}

std::string oku(const fs::path& yol) {
    std::ifstream dosya(yol, std::ios::binary);
    std::ostringstream icerik;
    icerik << dosya.rdbuf();
    return icerik.str();
}

// The parent folder must exist, as ofstream creates none.
void yaz(const fs::path& yol, const std::string& icerik) {
    std::ofstream dosya(yol, std::ios::binary | std::ios::trunc);
    dosya << icerik;
}

// Unset and empty look alike in qgetenv's result, so _vardi tells them apart for the destructor.
// Only the pointer `ad` is kept: the name must outlive the object.
OrtamDegiskeni::OrtamDegiskeni(const char* ad, const char* deger)
    : _ad(ad), _vardi(qEnvironmentVariableIsSet(ad)), _eski(qgetenv(ad)) {
    if (deger)
        qputenv(ad, deger);
    else
        qunsetenv(ad);
}

OrtamDegiskeni::~OrtamDegiskeni() {
    if (_vardi)
        qputenv(_ad, _eski);
    else
        qunsetenv(_ad);
}

}  // namespace vesikon::deneme
