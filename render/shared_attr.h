// Attribute values that character cells share by reference count.
#pragma once

#include <cstdint>
#include <utility>

namespace platform {
class FwArchive;
}

class CSharedAttr {
public:
    CSharedAttr() = default;
    // A copy is a new instance: it is neither referenced nor written yet.
    CSharedAttr(const CSharedAttr&) {}
    CSharedAttr& operator=(const CSharedAttr&) { return *this; }
    virtual ~CSharedAttr() = default;

    virtual void Serialize(platform::FwArchive& ar) {}

    void AddRef() { ++m_nRefCount; }
    void AddRefs(int32_t count) { m_nRefCount += count; }
    // Deletes the instance when the last reference goes; it must live on the heap.
    void Release() {
        if (m_nRefCount-- == 1) delete this;
    }
    int32_t GetRefCount() const { return m_nRefCount; }

    // Index in the stream being written, plus 1; 0 while not yet written.
    int32_t GetSaveMark() const { return m_nSaveMark; }
    void SetSaveMark(int32_t mark) { m_nSaveMark = mark; }
    // The table whose stream the mark belongs to (0: any): a mark left by another stream
    // counts as none, so that a table need not reset the marks of everything it writes.
    uint64_t GetMarkStream() const { return m_nMarkStream; }
    void SetMarkStream(uint64_t stream) { m_nMarkStream = stream; }
    // The copy made of this instance in the current clone batch, which shares the mark's
    // lifetime: both are forgotten together.
    CSharedAttr* GetCloneCopy() const { return m_pCloneCopy; }
    void SetCloneCopy(CSharedAttr* copy) { m_pCloneCopy = copy; }
    void ResetSaveMark() {
        m_nSaveMark = 0;
        m_nMarkStream = 0;
        m_pCloneCopy = nullptr;
    }

private:
    int32_t m_nRefCount = 0;
    int32_t m_nSaveMark = 0;
    uint64_t m_nMarkStream = 0;
    CSharedAttr* m_pCloneCopy = nullptr;
};

// Holds one reference to a shared attribute (AddRef on taking, Release on letting go).
template <class T>
class AttrRef {
public:
    AttrRef() = default;
    explicit AttrRef(T* p) : m_p(p) {
        if (m_p) m_p->AddRef();
    }
    // Takes over a reference counted already (or, see RefBatch, counted before it can go).
    static AttrRef Adopt(T* p) {
        AttrRef r;
        r.m_p = p;
        return r;
    }
    AttrRef(const AttrRef& o) : AttrRef(o.m_p) {}
    AttrRef(AttrRef&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    AttrRef& operator=(AttrRef o) noexcept {
        std::swap(m_p, o.m_p);
        return *this;
    }
    ~AttrRef() {
        if (m_p) m_p->Release();
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void reset(T* p = nullptr) { *this = AttrRef(p); }

private:
    T* m_p = nullptr;
};

// References taken one after another on the same attribute, counted once: holders adopt
// their reference and the count is added when the attribute changes or the batch ends, also
// when a read fails, before anything can let a reference go.
template <class T>
class RefBatch {
public:
    RefBatch() = default;
    RefBatch(const RefBatch&) = delete;
    RefBatch& operator=(const RefBatch&) = delete;
    ~RefBatch() { Flush(); }

    // p for one more holder that adopts it.
    T* Take(T* p) {
        if (p != m_p) {
            Flush();
            m_p = p;
        }
        ++m_pending;
        return p;
    }
    void Flush() {
        if (m_pending) m_p->AddRefs(m_pending);
        m_pending = 0;
    }

private:
    T* m_p = nullptr;
    int32_t m_pending = 0;
};
