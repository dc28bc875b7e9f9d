// Reads a camera's clock with the npm "onvif" package, an ONVIF client written by others, then sets it to
// this computer's time with the time zone given: node onvif_clock.js NODE_MODULES HOST PORT USER PASSWORD TZ.
// Prints one JSON line with both times the camera told.
const { Cam } = require(process.argv[2] + '/onvif');
const [host, port, username, password, timezone] = process.argv.slice(3);

const camera = new Cam({ hostname: host, port: Number(port), username, password, autoconnect: false, timeout: 5000 });
const fail = (step, error) => {
    console.log(JSON.stringify({ error: step + ': ' + error.message }));
    process.exit(1);
};
camera.getSystemDateAndTime((readError, read) => {
    if (readError) fail('read', readError);
    const wanted = { dateTimeType: 'Manual', daylightSavings: false, timezone, dateTime: new Date() };
    camera.setSystemDateAndTime(wanted, (setError, afterSet) => {
        if (setError) fail('set', setError);
        console.log(JSON.stringify({ read: read.toISOString(), afterSet: afterSet.toISOString() }));
    });
});
