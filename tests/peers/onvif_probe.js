// Finds cameras with the npm "onvif" package's WS-Discovery probe, then reads each one's device
// information at the first XAddr it gave: node onvif_probe.js NODE_MODULES INTERFACE USER PASSWORD.
// Prints one JSON array of {endpoint, xaddrs, information | error}.
const onvif = require(process.argv[2] + '/onvif');
const [device, username, password] = process.argv.slice(3);

const readInformation = (match) => new Promise((resolve) => {
    const found = match.probeMatches.probeMatch;
    const entry = { endpoint: found.endpointReference.address, xaddrs: found.XAddrs };
    const address = new URL(String(found.XAddrs).split(' ')[0]);
    const camera = new onvif.Cam({ hostname: address.hostname, port: Number(address.port || 80),
        path: address.pathname, username, password, autoconnect: false, timeout: 5000 });
    camera.getSystemDateAndTime((timeError) => {
        if (timeError) return resolve({ ...entry, error: 'time: ' + timeError.message });
        camera.getDeviceInformation((infoError, information) =>
            resolve(infoError ? { ...entry, error: 'information: ' + infoError.message } : { ...entry, information }));
    });
});

onvif.Discovery.on('error', () => {});  // answers it cannot read are reported per camera below
onvif.Discovery.probe({ timeout: 3000, resolve: false, device }, async (error, matches) => {
    if (error) {
        console.log(JSON.stringify({ error: error.message }));
        process.exit(1);
    }
    console.log(JSON.stringify(await Promise.all((matches || []).map(readInformation))));
});
