#pragma once

#include <vector>

/**
 * @brief A fixed pool of slots, each linked into either the free list or one
 * of a fixed number of used lists. Slot numbers never change, so they serve
 * as connection numbers and client ids. Not locked: its owner locks.
 */
template <typename T> class ZMultiList
{
public:
    struct Slot
    {
        int prev = -1;
        int next = -1;
        int list = -1; // -1 free, else the used list it is on
        T content{};
    };

    explicit ZMultiList(int slotCount, int listCount = 1)
        : m_slots(slotCount > 0 ? slotCount : 0), m_heads(listCount > 0 ? listCount : 1, -1)
    {
        for (int i = 0; i < int(m_slots.size()); ++i) {
            m_slots[i].prev = i - 1;
            m_slots[i].next = i + 1 < int(m_slots.size()) ? i + 1 : -1;
        }
        m_freeHead = m_slots.empty() ? -1 : 0;
    }

    int SlotCount() const { return int(m_slots.size()); }
    int UsedCount() const { return m_used; }

    /** @brief Takes the first free slot onto the head of used list @p list; -1 when none is free. */
    int Take(int list = 0)
    {
        if (m_freeHead < 0 || list < 0 || list >= int(m_heads.size()))
            return -1;
        const int index = m_freeHead;
        Unlink(index, m_freeHead);
        Link(index, m_heads[list]);
        m_slots[index].list = list;
        ++m_used;
        return index;
    }

    /** @brief Puts a used slot back at the head of the free list; false for a free or unknown slot. */
    bool Release(int index)
    {
        if (!IsUsed(index))
            return false;
        Unlink(index, m_heads[m_slots[index].list]);
        m_slots[index].list = -1;
        Link(index, m_freeHead);
        --m_used;
        return true;
    }

    bool IsUsed(int index) const
    {
        return index >= 0 && index < int(m_slots.size()) && m_slots[index].list >= 0;
    }
    int Head(int list = 0) const { return list >= 0 && list < int(m_heads.size()) ? m_heads[list] : -1; }
    int Next(int index) const { return m_slots[index].next; }
    T &At(int index) { return m_slots[index].content; }
    const T &At(int index) const { return m_slots[index].content; }

private:
    void Unlink(int index, int &head)
    {
        Slot &s = m_slots[index];
        if (s.prev >= 0)
            m_slots[s.prev].next = s.next;
        else
            head = s.next;
        if (s.next >= 0)
            m_slots[s.next].prev = s.prev;
        s.prev = s.next = -1;
    }
    void Link(int index, int &head)
    {
        Slot &s = m_slots[index];
        s.prev = -1;
        s.next = head;
        if (head >= 0)
            m_slots[head].prev = index;
        head = index;
    }

    std::vector<Slot> m_slots;
    std::vector<int> m_heads;
    int m_freeHead = -1;
    int m_used = 0;
};
