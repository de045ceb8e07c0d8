/*
 * Judges each frame channel by channel, with one limit run and one jump run per active position.
 * Start must come first, since it sets the run length and copies which positions take part. Update
 * tests both runs before it adds the frame to the statistics, so the maximum saved at the start of
 * a run does not yet contain the excursion.
 */
#include "acquisition/CLiveAlarms.h"

#include <cmath>

void CLiveAlarms::Start(int channels, float breakInterval, float sampleFrequency) {
    m_nChannels = channels < 0 ? 0 : (channels > kMaxChannels ? kMaxChannels : channels);
    const double r = std::trunc(static_cast<double>(breakInterval) * sampleFrequency);
    // An interval of 0.25 at 100 Hz gives 25 frames. A product that is not finite or not above 1
    // gives 1, and the cap keeps the conversion within int.
    m_nRunLength = std::isfinite(r) && r > 1.0 ? (r > 1e9 ? 1000000000 : static_cast<int>(r)) : 1;
    for (int k = 0; k < kMaxChannels; ++k) {
        m_pos[k] = Position();
        if (k < m_nChannels) m_pos[k].alarmOn = g_ChannelTable[g_channelList[k]].alarmEnabled != 0;
    }
}

void CLiveAlarms::Update(const int16_t* cur, int totalDataCount) {
    const int R = m_nRunLength;
    for (int k = 0; k < m_nChannels; ++k) {
        const int c = g_channelList[k];
        if (c < 0 || c >= kMaxChannels) continue;
        const ChannelRecord& r = g_ChannelTable[c];
        ChannelStats& stats = g_channelStats[c];
        Position& p = m_pos[k];
        const float eu = RawToEU(cur[k], c);
        const float a = std::fabs(eu);

        if (p.alarmOn) {
            const float U = r.alarmUpperLimit;
            bool fire = false;
            if (!p.inLimitRun) {
                if (a >= U) {
                    p.inLimitRun = true;
                    p.limitRun = 1;
                    p.limitSavedMax = stats.max;
                    fire = R == 1;
                }
            } else if (a < U) {
                // The run ended too early to count, so the maximum its frames raised is put back;
                // this frame's own value is still added below.
                stats.max = p.limitSavedMax;
                p.inLimitRun = false;
                p.limitRun = 0;
            } else {
                fire = ++p.limitRun == R;
            }
            if (fire) {
                g_limitAlarmFlags[c] = 1;
                g_alarmFlags[c] = 1;
                // The saved maximum is not put back, so a counted excursion stays in the
                // statistics. If the value remains over the limit, the next frame opens a new run.
                p.inLimitRun = false;
                p.limitRun = 0;
            }

            const float J = r.jumpIncrement;
            if (totalDataCount == 1) {
                // The first sample has nothing to be compared with and only sets the reference.
                p.lastValue = eu;
            } else if (totalDataCount > 1) {
                // The reference stands still during a run, so each frame is compared with the
                // level before the jump. With J 10, R 3 and a reference of 100, the values 115,
                // 116 and 117 fire on the third, and 117 becomes the new reference.
                const float d = std::fabs(eu - p.lastValue);
                fire = false;
                if (!p.inJumpRun) {
                    if (d < J) {
                        p.lastValue = eu;
                    } else {
                        p.inJumpRun = true;
                        p.jumpRun = 1;
                        p.jumpSavedMax = stats.max;
                        fire = R == 1;
                    }
                } else if (d < J) {
                    p.jumpRun = 0;
                    p.inJumpRun = false;
                    p.lastValue = eu;
                    stats.max = p.jumpSavedMax;
                } else if (++p.jumpRun == R) {
                    fire = true;
                    p.lastValue = eu;
                }
                if (fire) {
                    g_mutationAlarmFlags[c] = 1;
                    g_alarmFlags[c] = 1;
                    p.inJumpRun = false;
                    p.jumpRun = 0;
                }
            }
        }

        if (a > stats.max) stats.max = a;
        if (a < stats.min) stats.min = a;
    }
}
