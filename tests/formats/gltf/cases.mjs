// The rings, counts, runs and pictures that every reader is given: each
// case is the exporter's arguments without -o.
const pictures = `${process.env.KALEIDO_PICTURES ?? new URL('../../../docs/pictures', import.meta.url).pathname}/`;
const picture = (name, turn) => ['--picture', `${pictures}${name}@${turn}`];

export const cases = [
  { name: 'classic-pose', args: [] },
  { name: 'classic-turn', args: ['--frames', '180', '--step', '2'] },
  { name: 'classic-22-turn', args: ['--count', '22', '--frames', '360'] },
  { name: 'classic-part', args: ['--frames', '7', '--step', '5', '--turn', '33'] },
  { name: 'classic-6-reverse', args: ['--count', '6', '--turn', '45', '--reverse', '--frames', '24', '--step', '15'] },
  { name: 'classic-empty', args: ['--count', '0', '--frames', '4'] },
  { name: 'rigid-6-pose', args: ['--rigid', '--count', '6', '--turn', '45'] },
  { name: 'rigid-8-turn', args: ['--rigid', '--count', '8', '--frames', '90', '--step', '4'] },
  { name: 'rigid-22-turn', args: ['--rigid', '--count', '22', '--frames', '360'] },
  { name: 'rigid-12-part', args: ['--rigid', '--count', '12', '--frames', '10', '--step', '3', '--reverse'] },
  { name: 'rigid-two-keys', args: ['--rigid', '--count', '10', '--frames', '2', '--step', '180'] },
  { name: 'rigid-one-frame', args: ['--rigid', '--count', '6', '--frames', '1', '--step', '5'] },
  { name: 'rigid-no-edge', args: ['--rigid', '--edge', '0', '--frames', '3'] },
  { name: 'moebius-7-turn', args: ['--ring', 'moebius', '--count', '7', '--frames', '120', '--step', '3'] },
  { name: 'moebius-9-pose', args: ['--ring', 'moebius', '--count', '9', '--turn', '100'] },
  { name: 'moebius-22-turn', args: ['--ring', 'moebius', '--count', '22', '--frames', '360'] },
  { name: 'moebius-12-part', args: ['--ring', 'moebius', '--count', '12', '--frames', '5', '--step', '7', '--edge', '-80'] },
  { name: 'rigid-8-pictures', args: ['--rigid', '--count', '8', '--frames', '36', '--step', '10',
      ...picture('sun.png', 0), ...picture('check.png', 90), ...picture('swirl.png', 180), ...picture('plasma.jpg', 270)] },
  { name: 'classic-pictures', args: ['--frames', '12', '--step', '30', ...picture('sun.png', 0), ...picture('plasma.jpg', 180)] },
  { name: 'moebius-picture-pose', args: ['--ring', 'moebius', '--count', '7', ...picture('swirl.png', 0)] },
];

// What a case asks of the animation: none without --frames or with one
// frame; a whole turn lasts frames x step ticks of 10 ms and ends in its
// first pose, a part of one (frames - 1) x step.
export function runOf(args) {
  const value = (name, otherwise) => {
    const i = args.indexOf(name);
    return i < 0 ? otherwise : Number(args[i + 1]);
  };
  const frames = value('--frames', 1);
  const step = value('--step', 1);
  const whole = (frames * step) % 360 === 0;
  return { frames, step, animated: frames > 1, whole,
           duration: (whole ? frames : frames - 1) * step * 0.01 };
}
