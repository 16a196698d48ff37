package Orders;

/** Remote interface of the customer account component of the example order form, with the properties its controls bind. */
public interface CustomerAccount extends org.omg.CORBA.Object {
    String getOwner();
    void setOwner(String value);
    double getBalance();
    void setBalance(double value);
    int getCount();
    void setCount(int value);
    float getRate();
    void setRate(float value);
    BCD.Decimal getAmount();
    void setAmount(BCD.Decimal value);
    boolean getActive();
    void setActive(boolean value);
    char getLevel();
    void setLevel(char value);
}
