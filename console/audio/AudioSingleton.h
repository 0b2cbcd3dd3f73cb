#pragma once

// The console's audio objects are process-wide: created on first use, freed by
// DestroyInstance at logout and shutdown, created afresh by the next use. Only
// the GUI thread calls these.
template<class T>
class AudioSingleton
{
public:
    static T *instance()
    {
        if (!s_object)
            s_object = new T;
        return s_object;
    }
    // The object when it exists; never creates it.
    static T *existingInstance() { return s_object; }
    static void DestroyInstance()
    {
        delete s_object;
        s_object = nullptr;
    }

private:
    static inline T *s_object = nullptr;
};
