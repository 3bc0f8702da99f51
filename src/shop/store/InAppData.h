// What the store says about a product, and about its latest purchase.
#pragma once

#include <string>

#include "core/time/DateTime.h"
#include "platform/store/Store.h"

namespace Kavro {

class IInAppData {
public:
    virtual ~IInAppData() = default;

    // As the player reads it, with the currency.
    virtual const std::string& GetPrice() const = 0;
    virtual double GetPriceValue() const = 0;
    // The id of the product's template.
    virtual const std::string& GetID() const = 0;
    virtual const std::string& GetStoreId() const = 0;
    virtual bool GetAvailableToPurchase() const = 0;
    virtual const std::string& GetTransactionId() const = 0;
    virtual const std::string& GetReceipt() const = 0;
    virtual const std::string& GetCurrencyCodeIso() const = 0;

    double GetLocalizedPrice() const { return GetPriceValue(); }
    virtual bool IsSubscription() const { return GetStoreId().find("subscription") != std::string::npos; }
};

class InAppData final : public IInAppData {
public:
    explicit InAppData(StoreProduct product) : _product(std::move(product)) {}

    const std::string& GetPrice() const override { return _product.priceText; }
    double GetPriceValue() const override { return _product.price; }
    const std::string& GetID() const override { return _product.id; }
    const std::string& GetStoreId() const override { return _product.storeId; }
    bool GetAvailableToPurchase() const override { return _product.isAvailable; }
    const std::string& GetTransactionId() const override { return LastTransaction.id; }
    const std::string& GetReceipt() const override { return LastTransaction.receipt; }
    const std::string& GetCurrencyCodeIso() const override { return _product.currency; }

    StoreTransaction LastTransaction;
    // When a purchase of it was last processed or failed, in UTC.
    DateTime PurchaseTime;

private:
    StoreProduct _product;
};

}  // namespace Kavro
