package vxserverpage.server;

/**
 * A reason the launcher cannot go on, with the exit code it ends with: {@link #BAD_INPUT} for what
 * the user can mend (a missing folder, a port in use, a component that does not compile),
 * {@link #FAILURE} for everything else. The message is the whole story; no stack trace is shown.
 */
final class LaunchFailure extends Exception {
    private static final long serialVersionUID = 1L;

    static final int FAILURE = 1;
    static final int BAD_INPUT = 2;

    private final int exitCode;

    LaunchFailure(int exitCode, String message) {
        super(message);
        this.exitCode = exitCode;
    }

    LaunchFailure(int exitCode, String message, Throwable cause) {
        super(message, cause);
        this.exitCode = exitCode;
    }

    static LaunchFailure badInput(String message) {
        return new LaunchFailure(BAD_INPUT, message);
    }

    int exitCode() {
        return exitCode;
    }
}
