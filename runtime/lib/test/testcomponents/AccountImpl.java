package testcomponents;

import vxserverpage.runtime.ComponentException;
import vxserverpage.runtime.ComponentLogin;

/** The registered implementation of Account; it admits the user "clerk" with the password "open sesame". */
public class AccountImpl implements Account, ComponentLogin, java.io.Serializable {
    private static final long serialVersionUID = 1L;
    private String owner = "";

    @Override
    public void login(String userId, String password) throws ComponentException {
        if (!"clerk".equals(userId) || !"open sesame".equals(password)) {
            throw new ComponentException("user " + userId + " is not admitted");
        }
        owner = userId;
    }

    @Override
    public String getOwner() {
        return owner;
    }
}
