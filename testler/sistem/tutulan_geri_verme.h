// Stands in for the allocator's giving back of freed memory: each call is
// counted and held until the test releases it, so a test sees who waits for
// it. The one before comes back at the end of the scope.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "sistem/bellek.h"

namespace vesikon::deneme {

class TutulanGeriVerme {
public:
    TutulanGeriVerme() {
        {
            const std::lock_guard tut(_kilit);
            _birakildi = false;
            _cagri = 0;
        }
        _eski = bellek_ic::geri_vermeyi_degistir(&_tut);
    }
    ~TutulanGeriVerme() {
        birak();
        bellek_ic::geri_vermeyi_degistir(_eski);
    }
    TutulanGeriVerme(const TutulanGeriVerme&) = delete;
    TutulanGeriVerme& operator=(const TutulanGeriVerme&) = delete;

    void birak() {
        const std::lock_guard tut(_kilit);
        _birakildi = true;
        _kosul.notify_all();
    }
    // Whether `adet` calls have begun within the time, which bounds only a
    // hang.
    bool cagri_bekle(int adet, std::chrono::seconds sure = std::chrono::seconds(60)) {
        std::unique_lock tut(_kilit);
        return _kosul.wait_for(tut, sure, [&] { return _cagri >= adet; });
    }

private:
    static void _tut() {
        std::unique_lock tut(_kilit);
        ++_cagri;
        _kosul.notify_all();
        _kosul.wait(tut, [] { return _birakildi; });
    }

    static inline std::mutex _kilit;
    static inline std::condition_variable _kosul;
    static inline bool _birakildi = false;
    static inline int _cagri = 0;
    bellek_ic::GeriVerme _eski;
};

}  // namespace vesikon::deneme
