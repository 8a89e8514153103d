#pragma once
#include <functional>
#include <utility>

namespace toolkit {

// A program-wide handler that tests swap for their own: an empty handler
// brings the default back.
template<typename Signature>
class Replaceable;

template<typename Result, typename... Args>
class Replaceable<Result(Args...)>
{
public:
    using Handler = std::function<Result(Args...)>;

    explicit Replaceable(Handler fallback)
        : m_fallback(std::move(fallback))
        , m_current(m_fallback)
    {
    }

    Result operator()(Args... args) const { return m_current(std::forward<Args>(args)...); }

    // Returns the handler that was in place.
    Handler replace(Handler handler)
    {
        Handler previous = std::move(m_current);
        m_current = handler ? std::move(handler) : m_fallback;
        return previous;
    }

private:
    Handler m_fallback;
    Handler m_current;
};

} // namespace toolkit
