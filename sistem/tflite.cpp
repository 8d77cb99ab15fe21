/*
 * Decodes a TFLite model file into plain structures and rebuilds it as an OpenCV network. oku
 * loads the bytes, coz reads the FlatBuffer tables with bounds checks and copies out what is
 * needed, and ag_kur turns the operations, in file order, into layers. Shapes keep the file's
 * N,H,W,C order throughout, while 4-D data between layers is N,C,H,W, so the builders translate
 * axes, paddings and weights. Per-tensor state records which layer or constant stands for a
 * tensor, and an operation may read only what came before it. Malformed or unsupported models end
 * in ModelHatasi, and a copy budget bounds each of the two stages.
 */
#include "sistem/tflite.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

#include "cekirdek/dosya_oku.h"

namespace vesikon::tflite {

// Scalars and constant data are copied with memcpy and no byte swap, so on a big-endian machine
// every number would come out wrong; the build stops there instead.
static_assert(std::endian::native == std::endian::little, "the file's scalars are little-endian");

namespace {

// bozuk is for a file that contradicts itself or its format, desteklenmiyor for a model this
// reader does not handle. Neither returns, so code after a call may rely on the condition that was
// tested.
[[noreturn]] void bozuk(const std::string& ne) { throw ModelHatasi("model dosyasi bozuk: " + ne); }
[[noreturn]] void desteklenmiyor(const std::string& ne) {
    throw ModelHatasi("model desteklenmiyor: " + ne);
}

// Decoding copies names, shapes, index lists and constant data out of the
// file, and building makes floats and layer weights of the constants. Tables
// may share what they point at, and one constant may feed many operations,
// so the copies could grow far beyond the file: each stage may make only a
// few times what it starts from (the real models: decoding about once their
// file, building four times their constants, half-precision weights becoming
// floats and then layer weights), and a model that needs more is refused
// before the copy is made.
constexpr std::uint64_t COZME_KATI = 4;
constexpr std::uint64_t KURMA_KATI = 8;
// A flat 1 MiB on top of the multiple, so that a very small model can still pay for the fixed size
// of its Tensor and Islem structures.
constexpr std::uint64_t KOPYA_PAYI = 1 << 20;

// A running allowance for the copies of one stage. Callers charge it before they allocate, and
// nothing is ever given back.
class Butce {
public:
    // A file of 10,000 bytes may be decoded into 4 * 10,000 + 1,048,576 = 1,088,576 bytes.
    Butce(std::uint64_t kaynak, std::uint64_t kat) : _kalan(kaynak * kat + KOPYA_PAYI) {}
    void harca(std::uint64_t bayt) {
        // Compared before the subtraction: the counter is unsigned, and going below zero would
        // turn it into a huge allowance.
        if (bayt > _kalan) desteklenmiyor("kaynagindan cok buyuk acilan model");
        _kalan -= bayt;
    }

private:
    std::uint64_t _kalan;
};

// ---- FlatBuffers, read with a bounds check on every access ------------------

class Bayt {
public:
    explicit Bayt(std::span<const std::uint8_t> v) : _v(v) {}
    std::size_t boyut() const { return _v.size(); }

    template <class T>
    T oku(std::size_t konum) const {
        // The position is tested first so that the subtraction cannot wrap. In a file of 10 bytes
        // a 4-byte read at 8 finds 2 bytes left and is refused.
        if (konum > _v.size() || _v.size() - konum < sizeof(T)) bozuk("dosya sonunu asan okuma");
        T deger;
        // memcpy rather than a pointer cast, because a position taken from the file need not be
        // aligned for T.
        std::memcpy(&deger, _v.data() + konum, sizeof(T));
        return deger;
    }
    // A uoffset points forward from the place it is stored at.
    std::size_t ileri(std::size_t konum) const {
        // Added in 64 bits, so a large offset cannot wrap round to a place inside the file.
        const std::uint64_t hedef = std::uint64_t(konum) + oku<std::uint32_t>(konum);
        if (hedef >= _v.size()) bozuk("dosya disini gosteren konum");
        return std::size_t(hedef);
    }
    // The length stays 64 bits wide because callers pass a count times an element size; it is
    // narrowed only once it is known to fit. A zero length at the very end of the file is allowed.
    std::span<const std::uint8_t> dilim(std::size_t konum, std::uint64_t uzunluk) const {
        if (konum > _v.size() || _v.size() - konum < uzunluk) bozuk("dosya sonunu asan dizi");
        return _v.subspan(konum, std::size_t(uzunluk));
    }

private:
    std::span<const std::uint8_t> _v;
};

class Tablo;

// A view of a vector in the file: `bas` is the first element, just past the stored count, and
// `eleman` the bytes from one element to the next. It holds a pointer to the Bayt, which must
// outlive it. Indices are not compared with `sayi`; callers keep to it.
struct Vektor {
    const Bayt* b;
    std::size_t bas;
    std::size_t sayi;
    std::size_t eleman;

    template <class T>
    T skaler(std::size_t i) const {
        return b->oku<T>(bas + i * eleman);
    }
    Tablo tablo(std::size_t i) const;
    std::vector<int> tamsayilar() const {
        std::vector<int> sonuc(sayi);
        for (std::size_t i = 0; i < sayi; ++i) sonuc[i] = skaler<std::int32_t>(i);
        return sonuc;
    }
};

class Tablo {
public:
    // A table is found through its vtable, which maps field slots to offsets. The constructor
    // checks the whole vtable once, so the lookups in alan stay inside it.
    Tablo(const Bayt& b, std::size_t konum) : _b(&b), _konum(konum) {
        // The vtable may sit before or after its table: soffset is signed.
        const std::int64_t vtablo = std::int64_t(konum) - b.oku<std::int32_t>(konum);
        if (vtablo < 0 || vtablo >= std::int64_t(b.boyut())) bozuk("vtablo dosya disinda");
        _vtablo = std::size_t(vtablo);
        // The vtable begins with two uint16, its own size and the table's, followed by one uint16
        // per field: 10 bytes hold (10 - 4) / 2 = 3 slots. A size below 4 or an odd one cannot be
        // such a list.
        const auto vtablo_boyu = b.oku<std::uint16_t>(_vtablo);
        if (vtablo_boyu < 4 || vtablo_boyu % 2 != 0) bozuk("vtablo boyu");
        b.dilim(_vtablo, vtablo_boyu);
        _slot_sayisi = (vtablo_boyu - 4) / 2;
    }

    // Where the field's value lies, or nothing when it is absent.
    std::optional<std::size_t> alan(int slot) const {
        // A slot past the end of the vtable comes from a writer that knew fewer fields and counts
        // as absent, just like a stored offset of 0. The position returned is not checked here;
        // the read that uses it is.
        if (slot >= _slot_sayisi) return std::nullopt;
        const auto uzaklik = _b->oku<std::uint16_t>(_vtablo + 4 + 2 * std::size_t(slot));
        if (uzaklik == 0) return std::nullopt;
        return _konum + uzaklik;
    }
    // FlatBuffers leaves out fields that hold their default, so `varsayilan` must be the schema's
    // default, not merely a convenient value.
    template <class T>
    T skaler(int slot, T varsayilan) const {
        const auto k = alan(slot);
        return k ? _b->oku<T>(*k) : varsayilan;
    }
    std::optional<Tablo> tablo(int slot) const {
        const auto k = alan(slot);
        if (!k) return std::nullopt;
        return Tablo(*_b, _b->ileri(*k));
    }
    // `eleman` is 4 for int32 values and for offsets to tables, 1 for bytes. The full range is
    // checked before the view is returned, so a count can never promise more elements than the
    // file holds.
    std::optional<Vektor> vektor(int slot, std::size_t eleman) const {
        const auto k = alan(slot);
        if (!k) return std::nullopt;
        const std::size_t v = _b->ileri(*k);
        const auto sayi = _b->oku<std::uint32_t>(v);
        _b->dilim(v + 4, std::uint64_t(sayi) * eleman);
        return Vektor{_b, v + 4, sayi, eleman};
    }
    // A string is stored as a byte vector; its length comes from the count, not from a terminating
    // zero.
    std::optional<std::string> metin(int slot) const {
        const auto v = vektor(slot, 1);
        if (!v) return std::nullopt;
        const auto d = _b->dilim(v->bas, v->sayi);
        return std::string(d.begin(), d.end());
    }

private:
    const Bayt* _b;
    std::size_t _konum;
    std::size_t _vtablo = 0;
    int _slot_sayisi = 0;
};

// The elements are offsets, each counted from its own place in the vector, not from the vector's
// start.
Tablo Vektor::tablo(std::size_t i) const { return Tablo(*b, b->ileri(bas + i * eleman)); }

// coz asks this before it casts a number to IslemKodu for an operation, so a decoded Islem carries
// only codes that the builder has a case for.
bool desteklenen_kod(int kod) {
    switch (static_cast<IslemKodu>(kod)) {
        case IslemKodu::ADD:
        case IslemKodu::CONCATENATION:
        case IslemKodu::CONV_2D:
        case IslemKodu::DEPTHWISE_CONV_2D:
        case IslemKodu::DEQUANTIZE:
        case IslemKodu::LOGISTIC:
        case IslemKodu::MAX_POOL_2D:
        case IslemKodu::RELU:
        case IslemKodu::RESHAPE:
        case IslemKodu::PAD:
        case IslemKodu::PRELU:
            return true;
    }
    return false;
}

// Union tags of the options tables each operation may carry (0 = none).
bool uygun_secenek(IslemKodu kod, std::uint8_t tur) {
    // Operations that need strides, a window or an axis must carry their own table. The others may
    // come without one; a reshape, for instance, can take its shape from a second input.
    switch (kod) {
        case IslemKodu::CONV_2D:
            return tur == 1;
        case IslemKodu::DEPTHWISE_CONV_2D:
            return tur == 2;
        case IslemKodu::MAX_POOL_2D:
            return tur == 5;
        case IslemKodu::CONCATENATION:
            return tur == 10;
        case IslemKodu::ADD:
            return tur == 0 || tur == 11;
        case IslemKodu::RESHAPE:
            return tur == 0 || tur == 17;
        case IslemKodu::PAD:
            return tur == 0 || tur == 22;
        case IslemKodu::DEQUANTIZE:
            return tur == 0 || tur == 38;
        case IslemKodu::LOGISTIC:
        case IslemKodu::RELU:
        case IslemKodu::PRELU:
            return tur == 0;
    }
    return false;
}

// The range is checked before the cast, since pay_hesapla treats whatever is not VALID as SAME.
Dolgu dolgu_oku(const Tablo& t, int slot) {
    const auto d = t.skaler<std::int8_t>(slot, 0);
    if (d != 0 && d != 1) desteklenmiyor("dolgu turu " + std::to_string(d));
    return static_cast<Dolgu>(d);
}

// Slot numbers follow the field order of the schema, and the defaults are the schema's: a dilation
// of 1 is normally absent from the file. A stride or window size that is absent reads as 0, which
// pay_hesapla later refuses.
Secenekler secenekleri_oku(std::uint8_t tur, const std::optional<Tablo>& t, Butce& butce) {
    Secenekler s;
    s.tur = tur;
    if (!t) return s;
    switch (tur) {
        case 1:  // Conv2DOptions
            s.dolgu = dolgu_oku(*t, 0);
            s.adim_w = t->skaler<std::int32_t>(1, 0);
            s.adim_h = t->skaler<std::int32_t>(2, 0);
            s.etkinlestirme = t->skaler<std::int8_t>(3, 0);
            s.genisleme_w = t->skaler<std::int32_t>(4, 1);
            s.genisleme_h = t->skaler<std::int32_t>(5, 1);
            break;
        case 2:  // DepthwiseConv2DOptions: activation one slot later than Conv2D
            s.dolgu = dolgu_oku(*t, 0);
            s.adim_w = t->skaler<std::int32_t>(1, 0);
            s.adim_h = t->skaler<std::int32_t>(2, 0);
            s.carpan = t->skaler<std::int32_t>(3, 0);
            s.etkinlestirme = t->skaler<std::int8_t>(4, 0);
            s.genisleme_w = t->skaler<std::int32_t>(5, 1);
            s.genisleme_h = t->skaler<std::int32_t>(6, 1);
            break;
        case 5:  // Pool2DOptions
            s.dolgu = dolgu_oku(*t, 0);
            s.adim_w = t->skaler<std::int32_t>(1, 0);
            s.adim_h = t->skaler<std::int32_t>(2, 0);
            s.suzgec_w = t->skaler<std::int32_t>(3, 0);
            s.suzgec_h = t->skaler<std::int32_t>(4, 0);
            s.etkinlestirme = t->skaler<std::int8_t>(5, 0);
            break;
        case 10:  // ConcatenationOptions
            s.eksen = t->skaler<std::int32_t>(0, 0);
            s.etkinlestirme = t->skaler<std::int8_t>(1, 0);
            break;
        case 11:  // AddOptions
            s.etkinlestirme = t->skaler<std::int8_t>(0, 0);
            break;
        case 17:  // ReshapeOptions
            // yeni_sekil stays unset when the field is absent, which lets yeniden_sekil tell a
            // table without a shape from a shape.
            if (const auto v = t->vektor(0, 4)) {
                butce.harca(v->sayi * sizeof(int));
                s.yeni_sekil = v->tamsayilar();
            }
            break;
        default:  // PadOptions, DequantizeOptions: no fields
            break;
    }
    return s;
}

// Reads a list of tensor indices and checks each one, so that the builder can index its arrays
// with them directly. An absent list is an empty one.
std::vector<int> indisler(const std::optional<Vektor>& v, std::size_t tensor_sayisi, Butce& butce) {
    if (!v) return {};
    butce.harca(v->sayi * sizeof(int));
    std::vector<int> sonuc = v->tamsayilar();
    for (int i : sonuc) {
        // TFLite writes -1 for an optional input that was left out, such as a convolution without
        // bias; no builder here handles that.
        if (i == -1) desteklenmiyor("bos girdi");
        if (i < 0 || std::size_t(i) >= tensor_sayisi) bozuk("tensor indisi");
    }
    return sonuc;
}

}  // namespace

// The order matters: operator codes come before the operations that refer to them, and all tensors
// before any index list, which is checked against their number. The Model holds copies, so the
// bytes need to live only as long as the call.
Model coz(std::span<const std::uint8_t> dosya) {
    // The file identifier follows the 4-byte root offset, so 8 bytes must be there before it can
    // be compared.
    if (dosya.size() < 8 || std::memcmp(dosya.data() + 4, "TFL3", 4) != 0)
        throw ModelHatasi("TFLite modeli degil");
    const Bayt b(dosya);
    Butce butce(dosya.size(), COZME_KATI);
    const Tablo kok(b, b.ileri(0));
    if (kok.skaler<std::uint32_t>(0, 0) != 3) desteklenmiyor("sema surumu");

    // Operator codes: -1 marks a custom operation.
    std::vector<int> kodlar;
    if (const auto v = kok.vektor(1, 4)) {
        butce.harca(v->sayi * sizeof(int));
        for (std::size_t i = 0; i < v->sayi; ++i) {
            const Tablo t = v->tablo(i);
            // A custom code is recorded, not refused, here: it ends the load only when an
            // operation uses it. The same holds for built-in codes outside the supported list.
            kodlar.push_back(
                t.alan(1) ? -1
                          : islem_kodu(t.skaler<std::int8_t>(0, 0), t.skaler<std::int32_t>(3, 0)));
        }
    }

    const auto altlar = kok.vektor(2, 4);
    if (!altlar || altlar->sayi == 0) bozuk("alt cizge yok");
    if (altlar->sayi != 1) desteklenmiyor("birden cok alt cizge");
    const auto tamponlar = kok.vektor(4, 4);
    const Tablo alt = altlar->tablo(0);

    Model model;
    const auto tensorler = alt.vektor(0, 4);
    if (!tensorler) bozuk("tensor tablosu yok");
    for (std::size_t i = 0; i < tensorler->sayi; ++i) {
        const Tablo t = tensorler->tablo(i);
        Tensor tensor;
        const auto tur = t.skaler<std::int8_t>(1, 0);
        // 0, 1 and 2 are FLOAT32, FLOAT16 and INT32 in the TFLite schema; the cast below relies on
        // that range.
        if (tur < 0 || tur > 2) desteklenmiyor("tensor turu " + std::to_string(tur));
        tensor.tur = static_cast<TensorTuru>(tur);
        if (t.skaler<std::uint8_t>(5, 0) != 0) desteklenmiyor("degisken tensor");
        if (t.alan(6)) desteklenmiyor("seyrek tensor");
        std::optional<Vektor> veri;
        const auto tampon = t.skaler<std::uint32_t>(2, 0);
        // Buffer 0 is TFLite's way of saying that a tensor has no data in the file, as for one
        // computed at run time; `veri` then stays unset.
        if (tampon != 0) {
            if (!tamponlar || tampon >= tamponlar->sayi) bozuk("tampon indisi");
            const Tablo tt = tamponlar->tablo(tampon);
            // Data outside the FlatBuffer only exists in models over 2 GB.
            if (tt.skaler<std::uint64_t>(1, 0) != 0) desteklenmiyor("dis tampon");
            veri = tt.vektor(0, 1);
        }
        const auto sekil = t.vektor(0, 4);
        const auto ad = t.vektor(3, 1);
        // One charge covers shape, name and data before any of them is copied. Tensors that share
        // a buffer each pay for it, because each gets its own copy.
        butce.harca(sizeof(Tensor) + (sekil ? sekil->sayi * sizeof(int) : 0) + (ad ? ad->sayi : 0) +
                    (veri ? veri->sayi : 0));
        if (sekil) tensor.sekil = sekil->tamsayilar();
        tensor.ad = t.metin(3).value_or("");
        if (veri) {
            const auto d = b.dilim(veri->bas, veri->sayi);
            tensor.veri.assign(d.begin(), d.end());
        }
        model.tensorler.push_back(std::move(tensor));
    }
    const std::size_t n = model.tensorler.size();
    model.girdiler = indisler(alt.vektor(1, 4), n, butce);
    model.ciktilar = indisler(alt.vektor(2, 4), n, butce);

    if (const auto islemler = alt.vektor(3, 4)) {
        for (std::size_t i = 0; i < islemler->sayi; ++i) {
            const Tablo t = islemler->tablo(i);
            const auto kod_sirasi = t.skaler<std::uint32_t>(0, 0);
            // Operations name their kind by position in the table of operator codes, not by the
            // code itself.
            if (kod_sirasi >= kodlar.size()) bozuk("islem kodu indisi");
            const int kod = kodlar[kod_sirasi];
            if (kod == -1) desteklenmiyor("ozel islem");
            if (!desteklenen_kod(kod)) desteklenmiyor("islem " + std::to_string(kod));
            butce.harca(sizeof(Islem));
            Islem islem;
            islem.kod = static_cast<IslemKodu>(kod);
            islem.girdiler = indisler(t.vektor(1, 4), n, butce);
            islem.ciktilar = indisler(t.vektor(2, 4), n, butce);
            const auto secenek_turu = t.skaler<std::uint8_t>(3, 0);
            if (!uygun_secenek(islem.kod, secenek_turu))
                desteklenmiyor("secenek tablosu " + std::to_string(secenek_turu));
            // The options table is looked up only when the tag names one; with tag 0 the options
            // keep their initial values.
            islem.secenek = secenekleri_oku(
                secenek_turu, secenek_turu != 0 ? t.tablo(4) : std::optional<Tablo>(), butce);
            model.islemler.push_back(std::move(islem));
        }
    }
    return model;
}

// Widens an IEEE half: 1 sign bit, 5 exponent bits with bias 15, 10 mantissa bits. Every finite
// half is exact as a float. 0xc000 has exponent 16 and mantissa 0, so 1024 * 2^(16 - 25) = 2, and
// the sign bit makes it -2.
float yarim_duyarlik(std::uint16_t kod) {
    const int us = (kod >> 10) & 0x1f;
    const int mantis = kod & 0x3ff;
    float deger;
    // Exponent 0 means a subnormal without the implied leading 1: code 0x0001 is 2^-24, and code 0
    // gives zero.
    if (us == 0)
        deger = std::ldexp(float(mantis), -24);
    else if (us == 31)
        deger = mantis != 0 ? std::numeric_limits<float>::quiet_NaN()
                            : std::numeric_limits<float>::infinity();
    else
        deger = std::ldexp(float(1024 + mantis), us - 25);
    return (kod & 0x8000) != 0 ? -deger : deger;
}

// Older files fill only the 8-bit field, so the newer one reads 0; newer files put 127 in the old
// field when a code does not fit. The larger is right in both cases: max(54, 0) = 54 and max(127,
// 150) = 150.
int islem_kodu(int eski_kod, int yeni_kod) { return std::max(eski_kod, yeni_kod); }

// Output size and padding along one axis. SAME with input 224, window 3 and step 2 gives 225 / 2 =
// 112 outputs, which need 111 * 2 + 3 - 224 = 1 pixel of padding: 0 before, 1 after. VALID gives
// 221 / 2 + 1 = 111 and no padding.
Pay pay_hesapla(int girdi, int cekirdek, int adim, int genisleme, Dolgu dolgu) {
    if (girdi < 1 || cekirdek < 1 || adim < 1 || genisleme < 1) desteklenmiyor("pencere olcusu");
    // The span a dilated window covers: 3 taps with dilation 2 reach over 2 * 2 + 1 = 5 pixels.
    // The 64-bit product cannot overflow.
    const std::int64_t etkin = std::int64_t(cekirdek - 1) * genisleme + 1;
    if (dolgu == Dolgu::VALID) {
        const std::int64_t cikti = girdi < etkin ? 0 : (girdi - etkin) / adim + 1;
        return {int(cikti), 0, 0};
    }
    const std::int64_t cikti = (std::int64_t(girdi) + adim - 1) / adim;
    const std::int64_t toplam = std::max<std::int64_t>((cikti - 1) * adim + etkin - girdi, 0);
    // The odd pixel goes after: bottom or right.
    return {int(cikti), int(toplam / 2), int(toplam - toplam / 2)};
}

// ---- building the OpenCV network -------------------------------------------

namespace {

// 2^28 elements, 1 GiB as floats. Testing after each factor also keeps the product far from
// overflow: at most 2^28 times an int below 2^31.
constexpr std::int64_t EN_COK_ELEMAN = std::int64_t(1) << 28;

// Also the shape check for the whole model: sabitleri_hazirla runs it on every tensor, so later
// code can count on one to four dimensions of at least 1.
std::int64_t eleman_sayisi(const std::vector<int>& sekil) {
    if (sekil.empty() || sekil.size() > 4) desteklenmiyor("tensor boyut sayisi");
    std::int64_t n = 1;
    for (int d : sekil) {
        if (d < 1) bozuk("tensor sekli");
        n *= d;
        if (n > EN_COK_ELEMAN) desteklenmiyor("cok buyuk tensor");
    }
    return n;
}

cv::dnn::DictValue dizi(const std::vector<int>& degerler) {
    return cv::dnn::DictValue::arrayInt(degerler.data(), int(degerler.size()));
}

// Builds one network from one model and is used for a single kur, since the name set and the
// tensor states are filled as it goes. It refers to the Model without copying it, so the Model
// must outlive it.
class Kurucu {
public:
    explicit Kurucu(const Model& model)
        : _m(model), _d(model.tensorler.size()), _butce(sabit_verisi(model), KURMA_KATI) {}

    // Names are checked before any layer takes one, and constants and the input are ready before
    // the first operation. Operations are taken in file order, so one that reads a tensor made
    // later in the list is refused.
    cv::dnn::Net kur() {
        adlari_denetle();
        sabitleri_hazirla();
        girdiyi_hazirla();
        for (const Islem& islem : _m.islemler) islem_ekle(islem);
        // Without an output there is nothing to run; OpenCV would only fail
        // when the network is first used.
        if (_m.ciktilar.empty()) desteklenmiyor("ciktisi olmayan model");
        // -1 is a tensor without a layer, such as a constant, and 0 is the network input itself;
        // an output has to come from a layer that was added.
        for (int c : _m.ciktilar)
            if (_d[c].katman < 1) desteklenmiyor("islem ciktisi olmayan model ciktisi");
        // The layer choices below, such as the padded depthwise path and the Scale sum, are made
        // for OpenCV's own CPU code, so the network is pinned to it.
        _ag.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
        _ag.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
        return _ag;
    }

private:
    // What is known so far about one tensor. `hazir` and `sabit` are never both set. INT32
    // constants fill only `tamsayilar`, and a FLOAT16 constant leaves no trace here until a
    // DEQUANTIZE turns it into a float constant under its output tensor.
    struct Durum {
        bool hazir = false;  // a layer output (or the graph input) that can be read
        // OpenCV's layer id: 0 is the network input, -1 stands for no layer.
        int katman = -1;
        bool sabit = false;  // float constant (FLOAT32 data or a folded DEQUANTIZE)
        std::vector<float> degerler;
        std::vector<std::int32_t> tamsayilar;
    };

    static std::uint64_t sabit_verisi(const Model& model) {
        std::uint64_t toplam = 0;
        for (const Tensor& t : model.tensorler) toplam += t.veri.size();
        return toplam;
    }

    // Layer names are tensor names, so they must tell the tensors apart.
    // Checked before anything is built, on names alone.
    void adlari_denetle() {
        // `_input` is OpenCV's own name for layer 0. The set filled here is also what ic_ad
        // consults to keep helper names apart from tensor names.
        for (const Tensor& t : _m.tensorler)
            if (t.ad.empty() || t.ad == "_input" || !_adlar.insert(t.ad).second)
                desteklenmiyor("tensor adlari benzersiz degil");
    }

    void sabitleri_hazirla() {
        for (std::size_t i = 0; i < _m.tensorler.size(); ++i) {
            const Tensor& t = _m.tensorler[i];
            const std::int64_t n = eleman_sayisi(t.sekil);
            if (!t.sabit()) {
                // INT32 and FLOAT16 are accepted only as constants; everything computed passes
                // between layers as float.
                if (t.tur != TensorTuru::FLOAT32) desteklenmiyor("float32 olmayan ara tensor");
                continue;
            }
            const std::size_t boy = t.tur == TensorTuru::FLOAT16 ? 2 : 4;
            // A FLOAT16 tensor of shape [2, 3] must hold exactly 6 * 2 = 12 bytes. The copies
            // below and the weight indexing in evrisim take their bounds from the shape and depend
            // on this equality.
            if (std::uint64_t(n) * boy != t.veri.size()) bozuk("sabit verisinin boyu");
            Durum& d = _d[i];
            // FLOAT16 data is not copied here; dequantize pays for it when it makes the floats.
            if (t.tur != TensorTuru::FLOAT16) _butce.harca(t.veri.size());
            if (t.tur == TensorTuru::FLOAT32) {
                d.sabit = true;
                d.degerler.resize(n);
                std::memcpy(d.degerler.data(), t.veri.data(), t.veri.size());
            } else if (t.tur == TensorTuru::INT32) {
                d.tamsayilar.resize(n);
                std::memcpy(d.tamsayilar.data(), t.veri.data(), t.veri.size());
            }
        }
    }

    void girdiyi_hazirla() {
        if (_m.girdiler.size() != 1) desteklenmiyor("tek girdili olmayan model");
        const int g = _m.girdiler[0];
        const Tensor& t = _m.tensorler[g];
        if (t.sabit() || t.sekil.size() != 4 || t.sekil[0] != 1)
            desteklenmiyor("girdi [1,H,W,C] olmali");
        // The input is layer 0 of an OpenCV network, so it is only given a name, not added. Its
        // shape is written [1,H,W,C], but the layers that follow expect the blob as N,C,H,W.
        _ag.setInputsNames({t.ad});
        _d[g].hazir = true;
        _d[g].katman = 0;
    }

    const std::vector<int>& sekil(int t) const { return _m.tensorler[t].sekil; }

    // A computed tensor that an earlier operation made.
    const Durum& hesaplanan(int t) const {
        // A folded DEQUANTIZE output counts as constant too: there is no layer that could be
        // connected.
        if (_m.tensorler[t].sabit() || _d[t].sabit) desteklenmiyor("sabit veri girdisi");
        if (!_d[t].hazir) bozuk("tensor uretilmeden kullaniliyor");
        return _d[t];
    }
    // Weights may be FLOAT32 data or the result of a DEQUANTIZE that came earlier. The reference
    // stays valid during the build because _d is never resized.
    const std::vector<float>& agirlik(int t) const {
        if (!_d[t].sabit) desteklenmiyor("hesaplanan agirlik");
        return _d[t].degerler;
    }
    static void girdi_sayisi(const Islem& islem, std::size_t en_az, std::size_t en_cok) {
        if (islem.girdiler.size() < en_az || islem.girdiler.size() > en_cok)
            bozuk("islem girdi sayisi");
    }
    // Dropping a fused activation would silently change the results, so only 0, the schema's NONE,
    // is let through.
    static void etkinlestirmesiz(const Islem& islem) {
        if (islem.secenek.etkinlestirme != 0) desteklenmiyor("birlesik etkinlestirme");
    }

    // The single output of an operation: not made before, of the shape the
    // operation gives.
    int cikti(const Islem& islem, const std::vector<int>& beklenen) {
        if (islem.ciktilar.size() != 1) desteklenmiyor("birden cok cikti");
        const int c = islem.ciktilar[0];
        if (_m.tensorler[c].sabit() || _d[c].hazir || _d[c].sabit)
            bozuk("tensor iki kez uretiliyor");
        // Later operations take their input shapes from the model, not from OpenCV, so the
        // declared shape has to be what the layers produce. This also refuses a window larger than
        // its input: pay_hesapla gives 0 there, and no declared size is below 1.
        if (sekil(c) != beklenen) bozuk("cikti sekli islemle tutmuyor");
        return c;
    }

    // A name such as `_ic0` for a helper layer between two tensors. Layer names must be unique in
    // the network, so names a tensor already has are skipped.
    std::string ic_ad() {
        std::string ad;
        do ad = "_ic" + std::to_string(_ic_sayac++);
        while (_adlar.contains(ad));
        return ad;
    }
    int katman(const std::string& ad, const std::string& tur, cv::dnn::LayerParams& p) {
        p.name = ad;
        p.type = tur;
        return _ag.addLayer(ad, tur, p);
    }
    // Output pin 0, as the layers built here are read through a single output; the target pin sets
    // the order of the inputs.
    void bagla(int kaynak_katman, int hedef_katman, int hedef_pin) {
        _ag.connect(kaynak_katman, 0, hedef_katman, hedef_pin);
    }
    // Makes the tensor readable for later operations through its last layer. When an operation
    // needs several layers, this one carries the tensor's name and the earlier ones get helper
    // names.
    void bitir(int tensor, int k) {
        _d[tensor].hazir = true;
        _d[tensor].katman = k;
    }

    void islem_ekle(const Islem& islem) {
        switch (islem.kod) {
            case IslemKodu::DEQUANTIZE:
                return dequantize(islem);
            case IslemKodu::CONV_2D:
            case IslemKodu::DEPTHWISE_CONV_2D:
                return evrisim(islem);
            case IslemKodu::MAX_POOL_2D:
                return havuzlama(islem);
            case IslemKodu::PAD:
                return dolgu(islem);
            case IslemKodu::ADD:
                return toplama(islem);
            case IslemKodu::RELU:
                return tekli(islem, "ReLU");
            case IslemKodu::LOGISTIC:
                return tekli(islem, "Sigmoid");
            case IslemKodu::PRELU:
                return prelu(islem);
            case IslemKodu::RESHAPE:
                return yeniden_sekil(islem);
            case IslemKodu::CONCATENATION:
                return birlestirme(islem);
        }
    }

    // Half-precision weights become float constants at load time.
    void dequantize(const Islem& islem) {
        girdi_sayisi(islem, 1, 1);
        const Tensor& g = _m.tensorler[islem.girdiler[0]];
        if (!g.sabit() || g.tur != TensorTuru::FLOAT16)
            desteklenmiyor("float16 olmayan dequantize");
        const int c = cikti(islem, g.sekil);
        // Each 2-byte half becomes a 4-byte float, so 200 bytes of data are charged as 400.
        _butce.harca(g.veri.size() / 2 * sizeof(float));
        std::vector<float>& d = _d[c].degerler;
        d.resize(g.veri.size() / 2);
        for (std::size_t i = 0; i < d.size(); ++i) {
            std::uint16_t kod;
            std::memcpy(&kod, g.veri.data() + 2 * i, 2);
            d[i] = yarim_duyarlik(kod);
        }
        // No layer is added. The output becomes a constant that agirlik hands out, and hesaplanan
        // refuses it as an ordinary input.
        _d[c].sabit = true;
    }

    // Both kinds of convolution. After the shape checks the weights are reordered, and then one of
    // two chains is built: a dense layer with a reshape, or a convolution with a Padding layer
    // before it and a Slice after it where needed.
    void evrisim(const Islem& islem) {
        const bool derinlik = islem.kod == IslemKodu::DEPTHWISE_CONV_2D;
        girdi_sayisi(islem, 3, 3);
        const int x = islem.girdiler[0];
        const Durum& xd = hesaplanan(x);
        const auto& xs = sekil(x);
        const auto& w = agirlik(islem.girdiler[1]);
        const auto& ws = sekil(islem.girdiler[1]);
        const auto& b = agirlik(islem.girdiler[2]);
        const Secenekler& s = islem.secenek;
        etkinlestirmesiz(islem);
        if (s.genisleme_w != 1 || s.genisleme_h != 1) desteklenmiyor("genisletilmis evrisim");
        if (xs.size() != 4 || ws.size() != 4) bozuk("evrisim boyut sayisi");
        const int kanal = xs[3], kh = ws[1], kw = ws[2];
        int cikan;
        if (derinlik) {
            // A depthwise filter is [1, h, w, channels * multiplier]: 16 input channels and a last
            // dimension of 32 mean multiplier 2. The filter's shape decides; a multiplier of 0 in
            // the options counts as not given.
            if (ws[0] != 1 || ws[3] % kanal != 0) bozuk("derinlik suzgeci sekli");
            cikan = ws[3];
            if (s.carpan != 0 && s.carpan != cikan / kanal) bozuk("derinlik carpani");
        } else {
            // A filter that sees only part of the channels, as in a grouped convolution, fails
            // here.
            if (ws[3] != kanal) bozuk("suzgec kanal sayisi");
            cikan = ws[0];
        }
        // Exactly one bias per output channel; the copies below read `cikan` floats from b on the
        // strength of this.
        if (sekil(islem.girdiler[2]) != std::vector<int>{cikan}) bozuk("sapma sekli");
        const Pay ph = pay_hesapla(xs[1], kh, s.adim_h, 1, s.dolgu);
        const Pay pw = pay_hesapla(xs[2], kw, s.adim_w, 1, s.dolgu);
        const int c = cikti(islem, {1, ph.cikti, pw.cikti, cikan});

        // OHWI (or 1HWC for depthwise) to OpenCV's OIHW.
        const int giren = derinlik ? 1 : kanal;
        _butce.harca((w.size() + b.size()) * sizeof(float));
        const int boyut[4] = {cikan, giren, kh, kw};
        cv::Mat agirliklar(4, boyut, CV_32F);
        float* a = agirliklar.ptr<float>();
        // Only the order changes, not the values. In a 3x3 depthwise filter with 16 channels,
        // channel 2 at row 1, column 1 moves from w[(1 * 3 + 1) * 16 + 2] = w[66] to a[((2 * 1 +
        // 0) * 3 + 1) * 3 + 1] = a[22], so that each output channel's window lies in one piece.
        for (int o = 0; o < cikan; ++o)
            for (int i = 0; i < giren; ++i)
                for (int y = 0; y < kh; ++y)
                    for (int z = 0; z < kw; ++z)
                        a[((std::size_t(o) * giren + i) * kh + y) * kw + z] =
                            derinlik ? w[(std::size_t(y) * kw + z) * cikan + o]
                                     : w[((std::size_t(o) * kh + y) * kw + z) * kanal + i];

        int kaynak = xd.katman;
        if (!derinlik && xs[1] == kh && xs[2] == kw && ph.cikti == 1 && pw.cikti == 1 && !ph.once &&
            !ph.sonra && !pw.once && !pw.sonra) {
            // A window over the whole map is a dense layer, far quicker in
            // OpenCV than its convolution with a single output pixel. NCHW
            // rows are flattened in the weights' own order.
            cv::dnn::LayerParams p;
            p.set("num_output", cikan);
            p.set("bias_term", true);
            p.set("axis", 1);
            // The reshape views the same buffer as `cikan` rows of giren * kh * kw weights. The
            // bias Mat only wraps memory that ends with this Kurucu, so the layer gets a clone.
            p.blobs = {agirliklar.reshape(1, cikan),
                       cv::Mat(1, cikan, CV_32F, const_cast<float*>(b.data())).clone()};
            const int k = katman(ic_ad(), "InnerProduct", p);
            bagla(kaynak, k, 0);
            // The dense layer gives [1, cikan]; the layers after it expect four dimensions again.
            cv::dnn::LayerParams r;
            r.set("dim", dizi({1, cikan, 1, 1}));
            const int kr = katman(_m.tensorler[c].ad, "Reshape", r);
            bagla(k, kr, 0);
            return bitir(c, kr);
        }
        const bool simetrik = ph.once == ph.sonra && pw.once == pw.sonra;
        // OpenCV runs a 3x3 depthwise convolution on its fast path only for an
        // input at least this wide; narrower maps take the general path, many
        // times slower. Padded beforehand, and widened with zero columns on
        // the right whose surplus output is cut off after, they take it too.
        constexpr int DERINLIK_EN_AZ_GENISLIK = 18;
        const int dolgulu_genislik = xs[2] + pw.once + pw.sonra;
        const bool dar_derinlik = derinlik && cikan == kanal && kanal > 1 && kh == 3 && kw == 3 &&
                                  xs[2] < DERINLIK_EN_AZ_GENISLIK;
        // A map 14 wide with step 1 and SAME is padded to 16, so 2 more columns bring it to 18.
        // The convolution then gives 18 - 3 + 1 = 16 columns, and the Slice keeps the first 14.
        // Those windows end before the added columns, so the values are unchanged.
        const int ek_sutun =
            dar_derinlik ? std::max(0, DERINLIK_EN_AZ_GENISLIK - dolgulu_genislik) : 0;
        // OpenCV's own SAME rule puts the odd pixel after, as TFLite does; its
        // padding before is this.
        const auto opencv_same = [](int girdi, int k, int adim) {
            return adim <= k ? (k - 1 - (girdi - 1 + adim) % adim) / 2 : 0;
        };
        // For width 224, window 3 and step 2 OpenCV's rule gives (2 - 225 % 2) / 2 = 0, which
        // equals pw.once, so its SAME mode can do the uneven padding without an extra layer.
        const bool same_uyar = s.dolgu == Dolgu::SAME &&
                               opencv_same(xs[1], kh, s.adim_h) == ph.once &&
                               opencv_same(xs[2], kw, s.adim_w) == pw.once;
        const bool once_dolgu = dar_derinlik || (!simetrik && !same_uyar);
        if (once_dolgu) {
            // OpenCV 4.6 refuses unequal padding in a convolution unless its
            // SAME rule gives it: pad first.
            cv::dnn::LayerParams p;
            // Pairs of before and after for N, C, H and W. The extra columns go after the width,
            // so the wanted output stays at the left edge, where the Slice starts.
            p.set("paddings", dizi({0, 0, 0, 0, ph.once, ph.sonra, pw.once, pw.sonra + ek_sutun}));
            const int k = katman(ic_ad(), "Padding", p);
            bagla(kaynak, k, 0);
            kaynak = k;
        }
        cv::dnn::LayerParams p;
        p.set("kernel_h", kh);
        p.set("kernel_w", kw);
        p.set("stride_h", s.adim_h);
        p.set("stride_w", s.adim_w);
        p.set("dilation_h", 1);
        p.set("dilation_w", 1);
        // Zeros that a Padding layer has put in must not be added again, so the convolution then
        // pads by 0. Otherwise equal sides are given as numbers, and uneven ones are left to SAME.
        if (once_dolgu || simetrik) {
            p.set("pad_h", once_dolgu ? 0 : ph.once);
            p.set("pad_w", once_dolgu ? 0 : pw.once);
        } else {
            p.set("pad_mode", "SAME");
        }
        p.set("num_output", cikan);
        p.set("group", derinlik ? kanal : 1);
        p.set("bias_term", true);
        p.blobs = {agirliklar, cv::Mat(1, cikan, CV_32F, const_cast<float*>(b.data())).clone()};
        // The width the convolution really gives. Without extra columns it equals pw.cikti; when
        // it is larger, the tensor's name is kept for the Slice, whose output is the finished
        // tensor.
        const int genis = (dolgulu_genislik + ek_sutun - kw) / s.adim_w + 1;
        const int k = katman(genis > pw.cikti ? ic_ad() : _m.tensorler[c].ad, "Convolution", p);
        bagla(kaynak, k, 0);
        if (genis == pw.cikti) return bitir(c, k);
        cv::dnn::LayerParams kes;
        kes.set("begin", dizi({0, 0, 0, 0}));
        // -1 takes the whole axis; only the width is cut.
        kes.set("size", dizi({-1, -1, -1, pw.cikti}));
        const int kk = katman(_m.tensorler[c].ad, "Slice", kes);
        bagla(k, kk, 0);
        bitir(c, kk);
    }

    void havuzlama(const Islem& islem) {
        girdi_sayisi(islem, 1, 1);
        const int x = islem.girdiler[0];
        const Durum& xd = hesaplanan(x);
        const auto& xs = sekil(x);
        const Secenekler& s = islem.secenek;
        etkinlestirmesiz(islem);
        if (xs.size() != 4) bozuk("havuzlama boyut sayisi");
        const Pay ph = pay_hesapla(xs[1], s.suzgec_h, s.adim_h, 1, s.dolgu);
        const Pay pw = pay_hesapla(xs[2], s.suzgec_w, s.adim_w, 1, s.dolgu);
        // SAME is accepted as long as it needs no padding: 224 pixels with window 2 and step 2
        // give 111 * 2 + 2 - 224 = 0. The layer can then be told VALID in either case.
        if (ph.once || ph.sonra || pw.once || pw.sonra) desteklenmiyor("dolgulu havuzlama");
        const int c = cikti(islem, {1, ph.cikti, pw.cikti, xs[3]});
        cv::dnn::LayerParams p;
        p.set("pool", "max");
        p.set("kernel_h", s.suzgec_h);
        p.set("kernel_w", s.suzgec_w);
        p.set("stride_h", s.adim_h);
        p.set("stride_w", s.adim_w);
        // Without a pad mode OpenCV rounds the output size up.
        p.set("pad_mode", "VALID");
        const int k = katman(_m.tensorler[c].ad, "Pooling", p);
        bagla(xd.katman, k, 0);
        bitir(c, k);
    }

    void dolgu(const Islem& islem) {
        girdi_sayisi(islem, 2, 2);
        const int x = islem.girdiler[0];
        const Durum& xd = hesaplanan(x);
        const auto& xs = sekil(x);
        const int pt = islem.girdiler[1];
        if (xs.size() != 4) bozuk("dolgu boyut sayisi");
        if (_m.tensorler[pt].tur != TensorTuru::INT32 || !_m.tensorler[pt].sabit() ||
            sekil(pt) != std::vector<int>{4, 2})
            desteklenmiyor("dolgu tablosu");
        // Four pairs of before and after in N,H,W,C order: 0,0, 1,1, 2,2, 0,0 turns [1,8,8,3] into
        // [1,10,12,3].
        const auto& d = _d[pt].tamsayilar;
        std::vector<int> cs(4);
        for (int i = 0; i < 4; ++i) {
            if (d[2 * i] < 0 || d[2 * i + 1] < 0) desteklenmiyor("eksi dolgu");
            const std::int64_t boy = std::int64_t(xs[i]) + d[2 * i] + d[2 * i + 1];
            // The sum is taken in 64 bits and capped before it is narrowed, so it cannot wrap to a
            // small or negative size.
            cs[i] = int(std::min<std::int64_t>(boy, EN_COK_ELEMAN));
        }
        if (d[0] || d[1]) desteklenmiyor("yigin boyutunda dolgu");
        const int c = cikti(islem, cs);
        cv::dnn::LayerParams p;
        // TFLite rows are N,H,W,C; OpenCV wants N,C,H,W.
        p.set("paddings", dizi({0, 0, d[6], d[7], d[2], d[3], d[4], d[5]}));
        const int k = katman(_m.tensorler[c].ad, "Padding", p);
        bagla(xd.katman, k, 0);
        bitir(c, k);
    }

    void toplama(const Islem& islem) {
        girdi_sayisi(islem, 2, 2);
        const Durum& a = hesaplanan(islem.girdiler[0]);
        const Durum& b = hesaplanan(islem.girdiler[1]);
        etkinlestirmesiz(islem);
        if (sekil(islem.girdiler[0]) != sekil(islem.girdiler[1]))
            desteklenmiyor("yayinimli toplama");
        const int c = cikti(islem, sekil(islem.girdiler[0]));
        // A Scale layer adding its second input runs OpenCV's vectorised add;
        // its element-wise sum is a plain loop. The same float sum.
        cv::dnn::LayerParams p;
        p.set("bias_term", true);
        // From axis 0 the second input covers the first element by element, which the equal shapes
        // above guarantee. No weights are given, so the layer only adds.
        p.set("axis", 0);
        const int k = katman(_m.tensorler[c].ad, "Scale", p);
        bagla(a.katman, k, 0);
        bagla(b.katman, k, 1);
        bitir(c, k);
    }

    // These functions work on each element alone, so the axis order does not matter and the shape
    // stays the same.
    void tekli(const Islem& islem, const std::string& tur) {
        girdi_sayisi(islem, 1, 1);
        const Durum& x = hesaplanan(islem.girdiler[0]);
        const int c = cikti(islem, sekil(islem.girdiler[0]));
        cv::dnn::LayerParams p;
        const int k = katman(_m.tensorler[c].ad, tur, p);
        bagla(x.katman, k, 0);
        bitir(c, k);
    }

    void prelu(const Islem& islem) {
        girdi_sayisi(islem, 2, 2);
        const int x = islem.girdiler[0];
        const Durum& xd = hesaplanan(x);
        const auto& xs = sekil(x);
        const auto& alfa = agirlik(islem.girdiler[1]);
        const auto& as = sekil(islem.girdiler[1]);
        if (xs.size() != 4) bozuk("prelu boyut sayisi");
        // One slope per channel: [..., 1, C].
        if (as.back() != xs[3] || std::int64_t(alfa.size()) != xs[3])
            desteklenmiyor("kanal basina olmayan prelu egimi");
        _butce.harca(alfa.size() * sizeof(float));
        const int c = cikti(islem, xs);
        cv::dnn::LayerParams p;
        // OpenCV applies the slopes along axis 1, the channels in N,C,H,W. They are the file's
        // last axis, and with one slope each there is nothing to reorder.
        p.blobs = {cv::Mat(1, xs[3], CV_32F, const_cast<float*>(alfa.data())).clone()};
        const int k = katman(_m.tensorler[c].ad, "PReLU", p);
        bagla(xd.katman, k, 0);
        bitir(c, k);
    }

    void yeniden_sekil(const Islem& islem) {
        girdi_sayisi(islem, 1, 2);
        const int x = islem.girdiler[0];
        const Durum& xd = hesaplanan(x);
        const auto& xs = sekil(x);
        std::vector<int> yeni;
        // A shape given as the second input wins over one in the options table.
        if (islem.girdiler.size() == 2) {
            const int st = islem.girdiler[1];
            if (_m.tensorler[st].tur != TensorTuru::INT32 || !_m.tensorler[st].sabit() ||
                sekil(st).size() != 1)
                desteklenmiyor("sekil girdisi");
            yeni.assign(_d[st].tamsayilar.begin(), _d[st].tamsayilar.end());
        } else if (islem.secenek.yeni_sekil) {
            yeni = *islem.secenek.yeni_sekil;
        } else {
            desteklenmiyor("sekli verilmeyen yeniden sekillendirme");
        }
        if (yeni.empty() || yeni.size() > 4) desteklenmiyor("sekil boyut sayisi");
        const std::int64_t toplam = eleman_sayisi(xs);
        std::int64_t bilinen = 1;
        int bos = -1;
        // A single -1 stands for whatever is left: [1,16,16,6] has 1536 elements, so [1,-1,6]
        // becomes [1,256,6]. A second -1 falls into the test for sizes below 1. Stopping as soon
        // as the product passes the total also keeps it from overflowing.
        for (std::size_t i = 0; i < yeni.size(); ++i) {
            if (yeni[i] == -1 && bos == -1) {
                bos = int(i);
            } else {
                if (yeni[i] < 1) bozuk("yeni sekil");
                bilinen *= yeni[i];
                if (bilinen > toplam) bozuk("yeni sekil");
            }
        }
        if (bos >= 0) {
            if (toplam % bilinen != 0) bozuk("yeni sekil");
            yeni[bos] = int(toplam / bilinen);
        } else if (bilinen != toplam) {
            bozuk("yeni sekil");
        }
        // A 4-D result would be read as NCHW by the layers after it.
        if (yeni.size() == 4) desteklenmiyor("4 boyutlu yeniden sekillendirme");
        const int c = cikti(islem, yeni);
        // Only a 4-D source needs its axes turned. Tensors of fewer dimensions already follow the
        // file's order, because they descend from a reshape that did this.
        int kaynak = xd.katman;
        if (xs.size() == 4) {
            // TFLite flattens NHWC with the channel fastest.
            cv::dnn::LayerParams p;
            p.set("order", dizi({0, 2, 3, 1}));
            const int k = katman(ic_ad(), "Permute", p);
            bagla(kaynak, k, 0);
            kaynak = k;
        }
        cv::dnn::LayerParams p;
        p.set("dim", dizi(yeni));
        const int k = katman(_m.tensorler[c].ad, "Reshape", p);
        bagla(kaynak, k, 0);
        bitir(c, k);
    }

    void birlestirme(const Islem& islem) {
        girdi_sayisi(islem, 1, 64);
        etkinlestirmesiz(islem);
        const auto& ilk = sekil(islem.girdiler[0]);
        const int boyut_sayisi = int(ilk.size());
        const int eksen =
            islem.secenek.eksen < 0 ? islem.secenek.eksen + boyut_sayisi : islem.secenek.eksen;
        if (eksen < 0 || eksen >= boyut_sayisi) bozuk("birlestirme ekseni");
        std::vector<int> cs = ilk;
        // The axis starts at 0 and every input adds its share, the first one too: [1,512,16] and
        // [1,384,16] on axis 1 give [1,896,16].
        cs[eksen] = 0;
        for (int g : islem.girdiler) {
            // Called for its checks only; the layer ids are read again when the inputs are
            // connected.
            hesaplanan(g);
            const auto& gs = sekil(g);
            if (int(gs.size()) != boyut_sayisi) bozuk("birlestirme boyut sayisi");
            for (int i = 0; i < boyut_sayisi; ++i)
                if (i != eksen && gs[i] != ilk[i]) bozuk("birlestirme sekli");
            cs[eksen] =
                int(std::min<std::int64_t>(std::int64_t(cs[eksen]) + gs[eksen], EN_COK_ELEMAN));
        }
        const int c = cikti(islem, cs);
        // Indexed by the file's axis: the channels, axis 3 in N,H,W,C, are axis 1 in OpenCV.
        // Tensors with fewer dimensions keep their axis number.
        static constexpr int NCHW_EKSENI[4] = {0, 2, 3, 1};
        cv::dnn::LayerParams p;
        p.set("axis", boyut_sayisi == 4 ? NCHW_EKSENI[eksen] : eksen);
        const int k = katman(_m.tensorler[c].ad, "Concat", p);
        // The pin numbers repeat the input order, which decides how the parts follow one another
        // in the result.
        for (std::size_t i = 0; i < islem.girdiler.size(); ++i)
            bagla(_d[islem.girdiler[i]].katman, k, int(i));
        bitir(c, k);
    }

    const Model& _m;
    // One entry per tensor, at the tensor's own index. Builders hold references into it while they
    // set other entries, so its size must stay fixed after construction.
    std::vector<Durum> _d;
    Butce _butce;
    std::set<std::string> _adlar;
    int _ic_sayac = 0;
    cv::dnn::Net _ag;
};

}  // namespace

// The Model may go once this returns: the layers own their weights, and the returned Net keeps
// them alive.
cv::dnn::Net ag_kur(const Model& model) { return Kurucu(model).kur(); }

// The bytes stay alive until the end of the function, as coz only views them. The decoded Model is
// a temporary that ends once the network is built.
cv::dnn::Net oku(const std::filesystem::path& yol) {
    const std::string bayt = dosya_oku(yol);
    return ag_kur(coz({reinterpret_cast<const std::uint8_t*>(bayt.data()), bayt.size()}));
}

}  // namespace vesikon::tflite
