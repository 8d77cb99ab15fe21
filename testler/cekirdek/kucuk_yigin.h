// Runs a call on a thread with a 1 MB stack, the main thread's default on
// Windows, so that a test sees a recursion that only a larger stack survives.
#pragma once

#include <pthread.h>

#include <exception>
#include <functional>
#include <stdexcept>

namespace vesikon::deneme {

inline constexpr std::size_t KUCUK_YIGIN_BAYT = 1024 * 1024;

// Waits for `f` and passes on what it raised.
inline void kucuk_yiginda(const std::function<void()>& f) {
    struct Is {
        const std::function<void()>* f;
        std::exception_ptr hata;
    } is{&f, nullptr};
    const auto calistir = [](void* p) -> void* {
        auto* i = static_cast<Is*>(p);
        try {
            (*i->f)();
        } catch (...) {
            i->hata = std::current_exception();
        }
        return nullptr;
    };
    pthread_attr_t ozellik;
    pthread_attr_init(&ozellik);
    pthread_attr_setstacksize(&ozellik, KUCUK_YIGIN_BAYT);
    pthread_t is_parcacigi;
    const int sonuc = pthread_create(&is_parcacigi, &ozellik, calistir, &is);
    pthread_attr_destroy(&ozellik);
    if (sonuc != 0) throw std::runtime_error("is parcacigi baslatilamadi");
    pthread_join(is_parcacigi, nullptr);
    if (is.hata) std::rethrow_exception(is.hata);
}

}  // namespace vesikon::deneme
