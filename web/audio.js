// The sound. The page's side: blocks of samples from the program played at their place
// on the audio clock (Web Audio), the clock the program's speaker runs on,
// and the context asleep while the sound is silent. `readingChanged(always)`
// is called after each block (always false) and each change of the context
// (true), for the program to be told the clock again (see `reading`). The
// program's side (`mqProgramSound`) sends the blocks and runs on that clock.
'use strict';

function mqAudio(readingChanged = () => {}) {
  const SampleRate = 48000;
  const audio = {
    context: null, output: null, analyser: null,
    lastClock: 0, onAudioClock: false, offset: 0,
  };

  // Starts (or resumes) the audio context: browsers allow it in a key or click only.
  audio.start = function () {
    if (!audio.context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        audio.context = new Context({ sampleRate: SampleRate, latencyHint: 'interactive' });
      } catch (e) {
        try { audio.context = new Context(); } catch (e2) { return; }
      }
      audio.context.onstatechange = () => readingChanged(true);
      audio.output = audio.context.createGain();
      audio.output.gain.value = 0.5;
      audio.analyser = audio.context.createAnalyser();
      audio.analyser.fftSize = 2048;
      audio.output.connect(audio.analyser);
      audio.analyser.connect(audio.context.destination);
      readingChanged(true);
    }
    if (audio.context.state !== 'running' && !audio.asleep) {
      audio.context.resume().catch(() => {});
      sleepWhenSilent();
    }
  };
  // Sound can be played: the context runs, or sleeps through a silence.
  audio.isRunning = function () { return !!audio.context && (audio.context.state === 'running' || audio.asleep); };

  // The context is suspended after a second of silence (no processor time
  // for the sound while nothing plays) and resumed by the next sound.
  const SilenceBeforeSleep = 1;
  audio.asleep = false;
  let sleepTimer = 0, soundEnd = 0;
  function sleepWhenSilent() {
    clearTimeout(sleepTimer);
    const ctx = audio.context;
    sleepTimer = setTimeout(() => {
      if (ctx.state === 'running' && ctx.currentTime >= soundEnd + SilenceBeforeSleep * 0.9) {
        audio.asleep = true;
        ctx.suspend().catch(() => {});
      }
    }, Math.max(0, soundEnd - ctx.currentTime + SilenceBeforeSleep) * 1000);
  }

  // The speaker's clock in samples: the audio context's while it runs, the wall
  // clock before and while it sleeps; continuous across the changes and never going back.
  // At a change of source the clock goes on from where it would be by the
  // wall clock since it was last read (it is read now and then, not all the time).
  let lastReadMs = 0;
  audio.clock = function () {
    const running = !!audio.context && audio.context.state === 'running';
    const nowMs = performance.now();
    const source = running ? audio.context.currentTime * SampleRate : nowMs * (SampleRate / 1000);
    if (running !== audio.onAudioClock) {
      audio.onAudioClock = running;
      audio.offset = audio.lastClock + (nowMs - lastReadMs) * (SampleRate / 1000) - source;
    }
    lastReadMs = nowMs;
    audio.lastClock = Math.max(audio.lastClock, source + audio.offset);
    return audio.lastClock;
  };
  // The clock now, when it was read (ms on the scale both threads share) and
  // whether sound can be played: what the program's side runs its clock on.
  audio.reading = () => ({ clock: audio.clock(), at: performance.timeOrigin + performance.now(), running: audio.isRunning() });

  // The blocks handed over, with the audio time they end; their buffers are
  // used again once that time has passed (no event per block).
  let playing = [];
  audio.play = function (samples, start) {
    if (!audio.isRunning()) return;
    const ctx = audio.context, now = ctx.currentTime;
    // Its place from the time left until `start` (the same as on the audio
    // clock while the context runs; right, too, while it wakes up).
    const when = Math.max(now, now + (start - audio.clock()) / SampleRate);
    if (audio.asleep) {
      audio.asleep = false;
      ctx.resume().catch(() => {});
    }
    let buffer = null;
    const kept = [];
    for (const p of playing) {
      if (p.end >= now - 0.05) kept.push(p);
      else if (!buffer && p.buffer.length === samples.length) buffer = p.buffer;
    }
    playing = kept;
    if (!buffer) buffer = ctx.createBuffer(1, samples.length, SampleRate);
    buffer.copyToChannel(samples, 0);
    const source = ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.output);
    source.start(when);
    playing.push({ source, buffer, end: when + samples.length / SampleRate });
    soundEnd = Math.max(soundEnd, when + samples.length / SampleRate);
    sleepWhenSilent();
    readingChanged(false);
  };

  audio.silence = function () {
    for (const p of playing) {
      try { p.source.stop(); } catch (e) { /* ended already */ }
    }
    playing = [];
  };

  // The loudest sample the analyser sees now (0..1), for the browser tests.
  audio.level = function () {
    if (!audio.analyser) return 0;
    const data = new Float32Array(audio.analyser.fftSize);
    audio.analyser.getFloatTimeDomainData(data);
    let peak = 0;
    for (const v of data) peak = Math.max(peak, Math.abs(v));
    return peak;
  };

  return audio;
}

// The sound on the program's side: the blocks go to the page, which plays
// them on its audio clock. The program's clock is that clock as the page
// last read it (`read`), run on by the time since (both sides' times are on
// one scale, from performance.timeOrigin); it never goes back.
function mqProgramSound(send) {
  const SampleRate = 48000;
  let reading = { clock: 0, at: 0, running: false }, lastClock = 0;  // the page's first comes with its settings
  return {
    read(newReading) { reading = newReading; },
    clock() {
      const at = performance.timeOrigin + performance.now();
      lastClock = Math.max(lastClock, reading.clock + (at - reading.at) * (SampleRate / 1000));
      return lastClock;
    },
    isRunning: () => reading.running,
    play(samples, start) {
      const copy = samples.slice();
      send({ play: copy, start }, [copy.buffer]);
    },
    silence: () => send({ silence: true }),
  };
}
