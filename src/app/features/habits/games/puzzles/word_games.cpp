/*
 * Holds the word banks and the state of two word games. WordOfDayBank picks a phrase by local day
 * and steps through its list. WordOfDayGameState shows a phrase during a countdown, then asks for
 * it from memory and moves to the next phrase on success. AnagramBank picks and scrambles a word,
 * and AnagramGameState scores each guess and deals a new word.
 */
#include "features/habits/games/puzzles/word_games.h"

#include "platform/system/clock.h"

#include <QDateTime>

#include <algorithm>

namespace plenora {

const QStringList& WordOfDayBank::phrases()
{
    static const QStringList list{QStringLiteral("Constancia vence"),   QStringLiteral("Hoy es suficiente"),
                                  QStringLiteral("Pequeños pasos"),     QStringLiteral("Respira y continúa"),
                                  QStringLiteral("Tu ritmo es válido"), QStringLiteral("Gratitud transforma")};
    return list;
}

QString WordOfDayBank::daily()
{
    const QDateTime now = platform::Clock::now().toLocalTime();
    const QDateTime origin(QDate(2024, 1, 1), QTime(0, 0), Qt::LocalTime);
    // Milliseconds are scaled to microseconds and divided by a day's length, giving whole local
    // days since the origin.
    const qint64 micros = origin.msecsTo(now) * 1000;
    const qint64 days = micros / 86'400'000'000LL;  // truncated toward zero
    const int n = int(phrases().size());
    // The double modulo keeps the index in range before the origin too: days = -1 with 6 phrases
    // gives -1 % 6 = -1, then (-1 + 6) % 6 = 5.
    const int index = int(((days % n) + n) % n);
    return phrases()[index];
}

QString WordOfDayBank::next(const QString& phrase)
{
    // An unknown phrase gives -1 here, so the result falls back to the first phrase.
    const qsizetype i = phrases().indexOf(phrase);
    return phrases()[(i + 1) % phrases().size()];
}

const QStringList& AnagramBank::words()
{
    static const QStringList list{QStringLiteral("CALMA"),   QStringLiteral("FOCO"),   QStringLiteral("ENERGIA"),
                                  QStringLiteral("GRATITUD"), QStringLiteral("METAS"),  QStringLiteral("HABITO"),
                                  QStringLiteral("BALANCE"), QStringLiteral("CRECER"), QStringLiteral("PAZ"),
                                  QStringLiteral("SALUD"),   QStringLiteral("RUTINA"), QStringLiteral("INSPIRA")};
    return list;
}

std::pair<QString, QString> AnagramBank::random(platform::Rng* random)
{
    platform::Rng fresh;
    platform::Rng& rng = random ? *random : fresh;
    const QString word = words()[rng.nextInt(int(words().size()))];
    QString letters = word;
    // The shuffle may leave a word in its own order, as any permutation can come out.
    std::shuffle(letters.begin(), letters.end(), rng.engine());
    return {letters, word};
}

WordOfDayGameState::WordOfDayGameState(std::unique_ptr<TimerSource> timers, QString phrase, GameCallbacks callbacks)
    : GameStateBase(std::move(callbacks)), timers_(std::move(timers)), phrase_(std::move(phrase))
{
}

void WordOfDayGameState::stopTimer()
{
    if (timer_) {
        timers_->stop(*timer_);
        timer_.reset();
    }
}

void WordOfDayGameState::startTimer()
{
    // Stopping first keeps a single timer ticking when the countdown restarts.
    stopTimer();
    secondsLeft_ = kSeconds;
    timer_ = timers_->every(std::chrono::seconds(1), [this] {
        --secondsLeft_;
        // When the count falls below 1 the timer stops itself and the recall phase begins;
        // changed() is called on every tick either way.
        if (secondsLeft_ < 1) {
            stopTimer();
            phase_ = Phase::recall;
        }
        changed();
    });
}

void WordOfDayGameState::ready()
{
    if (phase_ != Phase::show) {
        return;
    }
    stopTimer();
    phase_ = Phase::recall;
    changed();
}

bool WordOfDayGameState::matches(const QString& typed, const QString& phrase)
{
    const QString t = typed.trimmed().toLower();
    const QString p = phrase.toLower();
    if (t == p) {
        return true;
    }
    QString a = t;
    QString b = p;
    // Second chance with every space removed: typed "pequeñospasos" matches "Pequeños pasos".
    return a.remove(QLatin1Char(' ')) == b.remove(QLatin1Char(' '));
}

bool WordOfDayGameState::check(const QString& typed)
{
    // A wrong answer keeps the same phrase and phase, so the player may try again.
    if (!matches(typed, phrase_)) {
        message(QStringLiteral("Era: ") + phrase_);
        return false;
    }
    message(QStringLiteral("¡Excelente memoria!"));
    phrase_ = WordOfDayBank::next(phrase_);
    phase_ = Phase::show;
    startTimer();
    changed();
    return true;
}

AnagramGameState::AnagramGameState(platform::Rng random, GameCallbacks callbacks)
    : GameStateBase(std::move(callbacks)), random_(std::move(random))
{
    next();
}

void AnagramGameState::next()
{
    auto [letters, word] = AnagramBank::random(&random_);
    scrambled_ = letters;
    answer_ = word;
    changed();
}

bool AnagramGameState::check(const QString& typed)
{
    const bool right = typed.trimmed().toUpper() == answer_;
    if (right) {
        ++score_;
        message(QStringLiteral("¡Correcto!"));
    } else {
        message(QStringLiteral("Era ") + answer_);
    }
    // A new word is dealt after every guess, right or wrong.
    next();
    return right;
}

}  // namespace plenora
