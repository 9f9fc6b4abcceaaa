#pragma once

namespace Common
{

// The one process-wide instance of T, created on first use. Whoever ends its life calls
// Destroy() (the plug-in framework does so at the last clean-up); the destructor of this base
// leaves s_this alone.
template <class T> class CSingleton
{
public:
    virtual ~CSingleton() = default;

    // Creates the instance when there is none; a second call returns the same instance.
    static T* Create()
    {
        if (!s_this)
            s_this = new T();
        return s_this;
    }

    static T* Get() { return s_this ? s_this : Create(); }
    static bool Exists() { return s_this != nullptr; }

    static void Destroy()
    {
        T* const instance = s_this;
        s_this = nullptr;
        delete instance;
    }

    static inline T* s_this = nullptr;
};

} // namespace Common
