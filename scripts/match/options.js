// Reading the command lines of the scripts here: a wrong option ends the script with its usage.
export function optionReader(usage) {
  const refuse = (reason) => {
    console.error(`${reason}\n${usage}`);
    process.exit(2);
  };
  const toCount = (text, least) => {
    if (!/^\d+$/.test(text) || Number(text) < least) refuse(`"${text}" is no number from ${least}`);
    return Number(text);
  };
  return { refuse, toCount };
}
