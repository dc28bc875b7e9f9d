// Reads a camera's clock and device information with the npm "onvif" package, an ONVIF client written by
// others: node onvif_device_info.js NODE_MODULES HOST PORT USER PASSWORD. Prints one JSON line.
const { Cam } = require(process.argv[2] + '/onvif');
const [host, port, username, password] = process.argv.slice(3);

const camera = new Cam({ hostname: host, port: Number(port), username, password, autoconnect: false, timeout: 5000 });
const fail = (step, error) => {
    console.log(JSON.stringify({ error: step + ': ' + error.message }));
    process.exit(1);
};
camera.getSystemDateAndTime((timeError, time) => {
    if (timeError) fail('time', timeError);
    camera.getDeviceInformation((infoError, info) => {
        if (infoError) fail('information', infoError);
        console.log(JSON.stringify({ time: time.toISOString(), information: info }));
    });
});
