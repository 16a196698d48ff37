package Orders;

/**
 * The customer account component of the example order form, as a site would deploy it: a
 * plain object holding the account's properties, registered for the interface in
 * META-INF/services/Orders.CustomerAccount so that the runtime can make it. Serializable, so
 * that a session-lifetime component object keeps it in the user's session.
 */
public class CustomerAccountImpl implements CustomerAccount, java.io.Serializable {
    private static final long serialVersionUID = 1L;

    private String owner = "+43 1 234567";
    private double balance = 120.5;
    private int count = 3;
    private float rate = 1.5f;
    private BCD.Decimal amount = new BCD.Decimal();
    private boolean active = true;
    private char level = 'T';

    public String getOwner() {
        return owner;
    }

    public void setOwner(String value) {
        owner = value;
    }

    public double getBalance() {
        return balance;
    }

    public void setBalance(double value) {
        balance = value;
    }

    public int getCount() {
        return count;
    }

    public void setCount(int value) {
        count = value;
    }

    public float getRate() {
        return rate;
    }

    public void setRate(float value) {
        rate = value;
    }

    public BCD.Decimal getAmount() {
        return amount;
    }

    public void setAmount(BCD.Decimal value) {
        amount = value;
    }

    public boolean getActive() {
        return active;
    }

    public void setActive(boolean value) {
        active = value;
    }

    public char getLevel() {
        return level;
    }

    public void setLevel(char value) {
        level = value;
    }
}
