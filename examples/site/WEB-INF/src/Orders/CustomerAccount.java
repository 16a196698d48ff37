package Orders;

import java.io.Serializable;
import java.math.BigDecimal;

/**
 * The customer account component of the sample order form, with the properties its controls bind.
 * The page keeps it in the session, so it is Serializable.
 */
public class CustomerAccount implements org.omg.CORBA.Object, Serializable {
    private static final long serialVersionUID = 1L;

    private String owner = "Ada Lovelace";
    private double balance = 120.50;
    private int count = 3;
    private float rate = 2.5f;
    private BigDecimal amount = new BigDecimal("19.90");
    private boolean active = true;
    private char level = 'B';

    public String getOwner() { return owner; }
    public void setOwner(String value) { owner = value; }
    public double getBalance() { return balance; }
    public void setBalance(double value) { balance = value; }
    public int getCount() { return count; }
    public void setCount(int value) { count = value; }
    public float getRate() { return rate; }
    public void setRate(float value) { rate = value; }
    public BCD.Decimal getAmount() { return new BCD.Decimal(amount); }
    public void setAmount(BCD.Decimal value) { amount = value.toBigDecimal(); }
    public boolean getActive() { return active; }
    public void setActive(boolean value) { active = value; }
    public char getLevel() { return level; }
    public void setLevel(char value) { level = value; }
}
