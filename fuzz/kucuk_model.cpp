/*
 * Builds a small TFLite model in memory and returns its bytes. The buffers, tensors and operators
 * are listed as plain data, and these lists refer to one another by index, so their order matters.
 * Each entry then becomes a closure that can write itself, and nested closures form the whole
 * model. No byte position exists until dosya runs the root closure: each object appends itself to
 * the shared buffer, returns its start, and its parent fills in the offset it had left as zero.
 */
#include "kucuk_model.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace vesikon::fuzz {

namespace {

using Bayt = std::vector<unsigned char>;

// A FlatBuffer written front to back: a table comes first and what it points
// at after it, since the reader takes every offset as pointing forward.
class Yazici {
public:
    // Writes an object at the end and returns where it starts.
    using Nesne = std::function<std::size_t(Yazici&)>;

    // One table field. tablo looks at nesne first: when it is set, the field takes four bytes for
    // an offset, otherwise as many bytes as skaler holds.
    struct Alan {
        Bayt skaler;  // the value itself, or empty for
        Nesne nesne;  // an offset to an object written after the table
    };

    // The width of T is the width in the file, so it has to match the field's type: deger(2) takes
    // four bytes, deger<std::int8_t>(1) takes one. The bytes are in the host's order, which must
    // be little-endian to agree with u16.
    template <class T>
    static Alan deger(T v) {
        Bayt b(sizeof v);
        std::memcpy(b.data(), &v, sizeof v);
        return {b, {}};
    }
    static Alan isaret(Nesne n) { return {{}, std::move(n)}; }

    // Slots without a value are left out of the table.
    static Nesne tablo(std::vector<std::pair<int, Alan>> alanlar) {
        // The closure owns the fields, so it can run long after the caller's list is gone.
        return [alanlar = std::move(alanlar)](Yazici& y) {
            int slot_sayisi = 0;
            for (const auto& [slot, a] : alanlar) slot_sayisi = std::max(slot_sayisi, slot + 1);
            // A position of 0 tells the reader that the slot is absent and its default applies.
            std::vector<std::uint16_t> konumlar(slot_sayisi, 0);
            // Positions count from the table's start, whose first four bytes lead back to the
            // vtable. Fields are packed in list order: slots 0, 2 and 3 of sizes 1, 4 and 4 get
            // positions 4, 5 and 9, slot 1 stays 0, and boy ends at 13.
            std::uint16_t boy = 4;
            for (const auto& [slot, a] : alanlar) {
                konumlar[slot] = boy;
                boy += a.nesne ? 4 : std::uint16_t(a.skaler.size());
            }
            const std::size_t vtablo = y.b.size();
            y.u16(std::uint16_t(4 + 2 * slot_sayisi));
            y.u16(boy);
            for (std::uint16_t k : konumlar) y.u16(k);
            const std::size_t tablo = y.b.size();
            // The reader subtracts this from the table's start to find the vtable, the one
            // reference that points backward.
            y.u32(std::uint32_t(tablo - vtablo));
            // Offset fields still to be filled: where each lies and what it will point at. The
            // pointers stay valid because the closure's own list does not change meanwhile.
            std::vector<std::pair<std::size_t, const Nesne*>> bekleyen;
            for (const auto& [slot, a] : alanlar) {
                if (a.nesne) {
                    bekleyen.emplace_back(y.b.size(), &a.nesne);
                    y.u32(0);
                } else {
                    y.b.insert(y.b.end(), a.skaler.begin(), a.skaler.end());
                }
            }
            // The object is written before bagla touches the buffer. Places are kept as indices,
            // not pointers, since writing may reallocate the buffer.
            for (const auto& [yer, n] : bekleyen) y.bagla(yer, (*n)(y));
            return tablo;
        };
    }
    // A vector of offsets: the count, one zero per entry, then the objects. Entry i lies at bas +
    // 4 + 4 * i, and its offset counts from there, not from bas.
    static Nesne tablolar(std::vector<Nesne> ogeler) {
        return [ogeler = std::move(ogeler)](Yazici& y) {
            const std::size_t bas = y.b.size();
            y.u32(std::uint32_t(ogeler.size()));
            for (std::size_t i = 0; i < ogeler.size(); ++i) y.u32(0);
            for (std::size_t i = 0; i < ogeler.size(); ++i) y.bagla(bas + 4 + 4 * i, ogeler[i](y));
            return bas;
        };
    }
    static Nesne baytlar(Bayt v) {
        return [v = std::move(v)](Yazici& y) {
            const std::size_t bas = y.b.size();
            y.u32(std::uint32_t(v.size()));
            y.b.insert(y.b.end(), v.begin(), v.end());
            return bas;
        };
    }
    // The leading count is of integers, not bytes: {1, 4} gives a count of 2 and eight bytes.
    static Nesne tamsayilar(const std::vector<std::int32_t>& v) {
        Bayt b(4 * v.size());
        std::memcpy(b.data(), v.data(), b.size());
        return [n = v.size(), b](Yazici& y) {
            const std::size_t bas = y.b.size();
            y.u32(std::uint32_t(n));
            y.b.insert(y.b.end(), b.begin(), b.end());
            return bas;
        };
    }
    // The length leaves out the closing zero byte, which is still written after the text.
    static Nesne metin(const std::string& s) {
        Bayt b(s.begin(), s.end());
        b.push_back(0);
        return [s, b](Yazici& y) {
            const std::size_t bas = y.b.size();
            y.u32(std::uint32_t(s.size()));
            y.b.insert(y.b.end(), b.begin(), b.end());
            return bas;
        };
    }

    // Starts the buffer afresh with room for the root offset and the file identifier, then writes
    // the root and fills in that offset.
    Bayt dosya(const Nesne& kok) {
        b.assign({0, 0, 0, 0, 'T', 'F', 'L', '3'});
        bagla(0, kok(*this));
        return b;
    }

private:
    void u16(std::uint16_t v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
    void u32(std::uint32_t v) {
        u16(std::uint16_t(v));
        u16(std::uint16_t(v >> 16));
    }
    // Offsets count from the place that holds them, so hedef has to lie after yer.
    void bagla(std::size_t yer, std::size_t hedef) {
        const auto v = std::uint32_t(hedef - yer);
        std::memcpy(b.data() + yer, &v, 4);
    }

    Bayt b;
};

using Y = Yazici;

// Raw 32-bit floats cycling through -0.375 to 0.375 in steps of 0.125, which binary floats hold
// exactly.
Bayt kayanlar(std::size_t n) {
    Bayt b;
    for (std::size_t i = 0; i < n; ++i) {
        const float f = float(int(i % 7) - 3) / 8.0f;
        const auto* p = reinterpret_cast<const unsigned char*>(&f);
        b.insert(b.end(), p, p + 4);
    }
    return b;
}

Bayt yarimlar(std::size_t n) {
    Bayt b;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint16_t h = i % 2 ? 0x3400 : 0xB800;  // 0.25, -0.5
        b.insert(b.end(), {std::uint8_t(h), std::uint8_t(h >> 8)});
    }
    return b;
}

// Elements only, without a count; baytlar later adds the length in bytes.
Bayt tamsayi_verisi(const std::vector<std::int32_t>& v) {
    Bayt b(4 * v.size());
    std::memcpy(b.data(), v.data(), b.size());
    return b;
}

}  // namespace

std::vector<unsigned char> kucuk_model() {
    // The format's own tensor type codes, written to the file as they are.
    enum Tur : std::int8_t { F32 = 0, F16 = 1, I32 = 2 };
    // Buffers: 0 is the empty one every computed tensor names.
    const std::vector<Bayt> tamponlar = {
        {},
        tamsayi_verisi({0, 0, 1, 1, 1, 1, 0, 0}),
        yarimlar(4 * 3 * 3 * 2),
        kayanlar(4),
        kayanlar(3 * 3 * 4),
        kayanlar(4),
        kayanlar(4),
        tamsayi_verisi({1, -1}),
    };
    // tampon is an index into tamponlar. A tensor left at 0 has no stored data: it is the input or
    // some operator's result.
    struct T {
        const char* ad;
        std::vector<std::int32_t> sekil;
        std::int8_t tur = F32;
        std::uint32_t tampon = 0;
    };
    const std::vector<T> tensorler = {
        {"girdi", {1, 6, 6, 2}},                  // 0
        {"dolgu", {4, 2}, I32, 1},                // 1
        {"dolgulu", {1, 8, 8, 2}},                // 2
        {"agirlik16", {4, 3, 3, 2}, F16, 2},      // 3
        {"agirlik", {4, 3, 3, 2}},                // 4
        {"sapma", {4}, F32, 3},                   // 5
        {"evrisim", {1, 3, 3, 4}},                // 6
        {"relu", {1, 3, 3, 4}},                   // 7
        {"derin_agirlik", {1, 3, 3, 4}, F32, 4},  // 8
        {"derin_sapma", {4}, F32, 5},             // 9
        {"derin", {1, 3, 3, 4}},                  // 10
        {"toplam", {1, 3, 3, 4}},                 // 11
        {"havuz", {1, 1, 1, 4}},                  // 12
        {"duz", {1, 4}},                          // 13
        {"egim", {1, 1, 4}, F32, 6},              // 14
        {"prelu", {1, 3, 3, 4}},                  // 15
        {"duz2", {1, 36}},                        // 16
        {"sekil", {2}, I32, 7},                   // 17
        {"birlesik", {1, 40}},                    // 18
        {"cikti", {1, 40}},                       // 19
    };
    // Operator codes in the order of the table below.
    const std::vector<std::int32_t> kodlar = {34, 6, 3, 19, 4, 0, 17, 22, 54, 2, 14};
    // kod is an index into kodlar, not the code itself; girdi and cikti are indices into
    // tensorler. A secenek_turu of 0 means the operator is written without options.
    struct I {
        std::uint32_t kod;
        std::vector<std::int32_t> girdi, cikti;
        std::uint8_t secenek_turu = 0;
        std::vector<std::pair<int, Y::Alan>> secenek = {};
    };
    // Each operator reads only the input, stored tensors or results of earlier operators. Declared
    // shapes must agree with the options: padding turns 6 x 6 into 8 x 8, and a 3 x 3 kernel with
    // stride 2 and no padding leaves (8 - 3) / 2 + 1 = 3 a side. The two reshapes differ on
    // purpose in form: one carries its shape in the options, the other in tensor 17. Joining 4 and
    // 36 values gives the final 40.
    const std::vector<I> islemler = {
        {0, {0, 1}, {2}},
        {1, {3}, {4}},
        {2, {2, 4, 5}, {6}, 1, {{0, Y::deger<std::int8_t>(1)}, {1, Y::deger(2)}, {2, Y::deger(2)}}},
        {3, {6}, {7}},
        {4,
         {7, 8, 9},
         {10},
         2,
         {{0, Y::deger<std::int8_t>(0)}, {1, Y::deger(1)}, {2, Y::deger(1)}, {3, Y::deger(1)}}},
        {5, {7, 10}, {11}, 11, {{0, Y::deger<std::int8_t>(0)}}},
        {6,
         {11},
         {12},
         5,
         {{0, Y::deger<std::int8_t>(1)},
          {1, Y::deger(3)},
          {2, Y::deger(3)},
          {3, Y::deger(3)},
          {4, Y::deger(3)}}},
        {7, {12}, {13}, 17, {{0, Y::isaret(Y::tamsayilar({1, 4}))}}},
        {8, {11, 14}, {15}},
        {7, {15, 17}, {16}},
        {9, {13, 16}, {18}, 10, {{0, Y::deger(1)}}},
        {10, {18}, {19}},
    };

    // The code goes in twice, as a byte in slot 0 and as 32 bits in slot 3. The narrowing loses
    // nothing while codes stay below 128.
    std::vector<Y::Nesne> kod_tablolari;
    for (std::int32_t k : kodlar)
        kod_tablolari.push_back(Y::tablo(
            {{0, Y::deger(std::int8_t(k))}, {2, Y::deger(std::int32_t(1))}, {3, Y::deger(k)}}));
    std::vector<Y::Nesne> tensor_tablolari;
    for (const T& t : tensorler)
        tensor_tablolari.push_back(Y::tablo({{0, Y::isaret(Y::tamsayilar(t.sekil))},
                                             {1, Y::deger(t.tur)},
                                             {2, Y::deger(t.tampon)},
                                             {3, Y::isaret(Y::metin(t.ad))}}));
    std::vector<Y::Nesne> islem_tablolari;
    for (const I& i : islemler) {
        std::vector<std::pair<int, Y::Alan>> alanlar = {
            {0, Y::deger(i.kod)},
            {1, Y::isaret(Y::tamsayilar(i.girdi))},
            {2, Y::isaret(Y::tamsayilar(i.cikti))},
        };
        // The type and the options table go in together or not at all.
        if (i.secenek_turu != 0) {
            alanlar.emplace_back(3, Y::deger(i.secenek_turu));
            alanlar.emplace_back(4, Y::isaret(Y::tablo(i.secenek)));
        }
        islem_tablolari.push_back(Y::tablo(std::move(alanlar)));
    }
    std::vector<Y::Nesne> tampon_tablolari;
    // An empty buffer still gets a table, one without slots, so that the indices of those after it
    // hold.
    for (const Bayt& t : tamponlar)
        tampon_tablolari.push_back(t.empty() ? Y::tablo({})
                                             : Y::tablo({{0, Y::isaret(Y::baytlar(t))}}));

    // Tensor 12 is an output although a later operator also reads it, so the model has two
    // outputs, one of them from its middle.
    const Y::Nesne alt_cizge = Y::tablo({
        {0, Y::isaret(Y::tablolar(std::move(tensor_tablolari)))},
        {1, Y::isaret(Y::tamsayilar({0}))},
        {2, Y::isaret(Y::tamsayilar({19, 12}))},
        {3, Y::isaret(Y::tablolar(std::move(islem_tablolari)))},
        {4, Y::isaret(Y::metin("ana"))},
    });
    const Y::Nesne model = Y::tablo({
        {0, Y::deger(std::uint32_t(3))},
        {1, Y::isaret(Y::tablolar(std::move(kod_tablolari)))},
        {2, Y::isaret(Y::tablolar({alt_cizge}))},
        {3, Y::isaret(Y::metin("fuzz tohumu"))},
        {4, Y::isaret(Y::tablolar(std::move(tampon_tablolari)))},
    });
    // Only here are bytes laid down; the order of the closures above decides where each object
    // lands.
    return Y().dosya(model);
}

}  // namespace vesikon::fuzz
