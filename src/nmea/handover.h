// Handing an owned object (a sentence, a datagram's group) to the one receiver of a signal.
// The receiver deletes what it is given, so a second receiver would delete it twice: a debug
// build stops there. With nobody connected the object is deleted here instead of leaking.
#pragma once

#include <QByteArray>
#include <QMetaMethod>
#include <QObject>
#include <memory>
#include <utility>

namespace handover {

namespace detail {
// Makes QObject::receivers reachable from outside the sender's class, for the count only.
struct ReceiverCount : QObject
{
    using QObject::isSignalConnected;
    using QObject::receivers;
};
} // namespace detail

template <typename Sender, typename... Args>
int receiverCount(const Sender* sender, void (Sender::*signal)(Args...))
{
    const QByteArray name =
        QByteArray::number(QSIGNAL_CODE) + QMetaMethod::fromSignal(signal).methodSignature();
    constexpr auto count = &detail::ReceiverCount::receivers;
    return (sender->*count)(name.constData());
}

// Whether anyone listens, without building the signal's name.
template <typename Sender, typename... Args>
bool isConnected(const Sender* sender, void (Sender::*signal)(Args...))
{
    constexpr auto connected = &detail::ReceiverCount::isSignalConnected;
    return (sender->*connected)(QMetaMethod::fromSignal(signal));
}

// Emits `signal` through `emitWith(T*)` when its one receiver is connected; otherwise `owned`
// is deleted. Returns whether the object was handed over.
template <typename Sender, typename... Args, typename T, typename D, typename Emit>
bool handOverWith(Sender* sender, void (Sender::*signal)(Args...), std::unique_ptr<T, D> owned,
                  Emit&& emitWith)
{
    if (!owned)
        return false;
    // Asked once per sentence, so only a debug build counts the receivers by name.
    if (!isConnected(sender, signal))
        return false;
    Q_ASSERT_X(receiverCount(sender, signal) == 1, "handover",
               "an object handed over must have exactly one receiver");
    std::forward<Emit>(emitWith)(owned.release());
    return true;
}

// The common case: the signal carries the object alone.
template <typename Sender, typename P, typename T, typename D>
bool handOver(Sender* sender, void (Sender::*signal)(P*), std::unique_ptr<T, D> owned)
{
    return handOverWith(sender, signal, std::move(owned), [&](T* object) { emit(sender->*signal)(object); });
}

} // namespace handover
