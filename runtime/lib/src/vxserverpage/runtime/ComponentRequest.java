package vxserverpage.runtime;

/**
 * What a page asks of a component resolver: the component object's name in the page, the
 * server that hosts the component, the component's path (package parts separated by "/") and
 * the credentials the page evaluated. The password is never part of the text form.
 */
public record ComponentRequest(String objectName, String serverName, String componentPath, String userId,
        String password) {
    public ComponentRequest {
        objectName = objectName == null ? "" : objectName;
        serverName = serverName == null ? "" : serverName;
        componentPath = componentPath == null ? "" : componentPath;
        userId = userId == null ? "" : userId;
        password = password == null ? "" : password;
    }

    @Override
    public String toString() {
        return componentPath + " on " + (serverName.isEmpty() ? "(no server)" : serverName) + " for user " + userId;
    }
}
