package vxserverpage.runtime;

/**
 * Implemented by a component that checks the credentials the page evaluated for it. The
 * default resolver calls it right after making the component; a refusal fails the resolution.
 */
public interface ComponentLogin {
    /**
     * @throws ComponentException when the credentials are refused; its message must not repeat the password
     */
    void login(String userId, String password) throws ComponentException;
}
