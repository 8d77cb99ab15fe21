// The batch queue's plain pieces, free of Qt objects: a queued photo with the
// editing work kept for it, and one photo prepared without the window (the
// same frame, pixels and findings a single save of the same state gives).
// Nothing here leaves memory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "arayuz/oturum.h"
#include "cekirdek/denetim.h"
#include "cekirdek/kirpma.h"
#include "cekirdek/olculer.h"
#include "sistem/dosya_kimligi.h"

namespace vesikon {

class YuzAlgilayici;

// The work the user did on a queued photo, made only by durum_al and read
// only by durum_uygula. All values, so the window and the preparer may read
// one entry at the same time.
struct SaklananDurum {
    Nokta cizgi;  // in full-resolution photo pixels
    bool cizgi_elle = false;
    bool cizgi_onayli = false;
    Ayar ayar;
    // What the template the work was done with measures as the head.
    std::optional<std::string> bas_tanimi;

    bool operator==(const SaklananDurum&) const = default;
};

// One photo of the queue; durum is none until the user first leaves it.
// kimlik is the path's identity, taken when the queue was made.
struct KuyrukOgesi {
    std::filesystem::path yol;
    std::optional<SaklananDurum> durum;
    DosyaKimligi kimlik;

    bool operator==(const KuyrukOgesi&) const = default;
};

// One photo of the queue, ready to be written, or the reason it is not.
// With sorun set, jpeg and bulgular are empty and onaysiz is false; made by
// hazirla, sorun is empty and jpeg holds the photo.
struct Hazir {
    std::filesystem::path yol;
    std::string jpeg;  // encoded, the print resolution in its header
    std::vector<Bulgu> bulgular;
    // A face was found, the template has a head range and the line is not
    // confirmed: the head height was not judged.
    bool onaysiz = false;
    // An image error's code, or "beklenmeyen".
    std::string sorun;

    bool operator==(const Hazir&) const = default;
};

SaklananDurum durum_al(const Oturum& oturum);

// Puts kept work back on a session just made for the same photo: the
// corrections always, the line only when the user placed it, and the
// confirmation only for the same head definition and a found face.
// Nothing changes for none.
void durum_uygula(Oturum& oturum, const std::optional<SaklananDurum>& durum);

// Reads, detects, frames, encodes and checks one queued photo as the window
// does for the open one. Catches nothing: an image error keeps its code,
// anything else passes through unchanged.
Hazir hazirla(const KuyrukOgesi& oge, const Olcu& olcu, int dpi, YuzAlgilayici& algilayici);

// "<name without its last extension>-vesikon-<olcu_kodu>", no extension.
std::string cikti_adi(const std::filesystem::path& yol, const std::string& olcu_kodu);

}  // namespace vesikon
