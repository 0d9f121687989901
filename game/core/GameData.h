#pragma once

#include <string>

namespace engine {
class RenderTexture;
}

/// The player's choices carried from room to room, and the made-up face. One instance per process,
/// never saved. Item indices: 0 nothing worn, n the n-th item of its category.
class GameData final {
public:
    static GameData* getInstance();
    /// Forgets the instance; the next getInstance() starts from the defaults.
    static void refreshInstance();

    /// The dress-up room starts from what the makeup room chose.
    void initDressupData();
    /// Resets the makeup choices (and the dress-up jewellery and hair) and forgets the face picture.
    void initMakeupData();

    /// Not owned: the makeup room keeps the face picture alive.
    virtual engine::RenderTexture* getMakeUpRender() { return MakeUpRender; }
    virtual void setMakeUpRender(engine::RenderTexture* value) { MakeUpRender = value; }
    virtual int getHairIndex() { return HairIndex; }
    virtual void setHairIndex(int value) { HairIndex = value; }
    virtual int getShoesIndex() { return ShoesIndex; }
    virtual void setShoesIndex(int value) { ShoesIndex = value; }
    virtual int getNecklaceIndex() { return NecklaceIndex; }
    virtual void setNecklaceIndex(int value) { NecklaceIndex = value; }
    virtual int getearringIndex() { return earringIndex; }
    virtual void setearringIndex(int value) { earringIndex = value; }
    virtual int getDressIndex() { return DressIndex; }
    virtual void setDressIndex(int value) { DressIndex = value; }
    virtual int getShangyiIndex() { return ShangyiIndex; }
    virtual void setShangyiIndex(int value) { ShangyiIndex = value; }
    virtual int getKuziIndex() { return KuziIndex; }
    virtual void setKuziIndex(int value) { KuziIndex = value; }
    virtual int getShouchiIndex() { return ShouchiIndex; }
    virtual void setShouchiIndex(int value) { ShouchiIndex = value; }
    virtual std::string getappname() { return appname; }
    virtual void setappname(std::string value) { appname = std::move(value); }
    virtual std::string getapppicname() { return apppicname; }
    virtual void setapppicname(std::string value) { apppicname = std::move(value); }
    virtual std::string getappurl() { return appurl; }
    virtual void setappurl(std::string value) { appurl = std::move(value); }
    virtual std::string getbannerid() { return bannerid; }
    virtual void setbannerid(std::string value) { bannerid = std::move(value); }
    virtual std::string getamobid() { return amobid; }
    virtual void setamobid(std::string value) { amobid = std::move(value); }
    virtual std::string getcbid() { return cbid; }
    virtual void setcbid(std::string value) { cbid = std::move(value); }
    virtual std::string getcbsig() { return cbsig; }
    virtual void setcbsig(std::string value) { cbsig = std::move(value); }
    virtual std::string getmobilecoreid() { return mobilecoreid; }
    virtual void setmobilecoreid(std::string value) { mobilecoreid = std::move(value); }
    virtual std::string getUACode() { return UACode; }
    virtual void setUACode(std::string value) { UACode = std::move(value); }
    virtual int getHairIndex_makeup() { return HairIndex_makeup; }
    virtual void setHairIndex_makeup(int value) { HairIndex_makeup = value; }
    virtual int getEarringIndex_makeup() { return EarringIndex_makeup; }
    virtual void setEarringIndex_makeup(int value) { EarringIndex_makeup = value; }
    virtual int getNecklaceIndex_makeup() { return NecklaceIndex_makeup; }
    virtual void setNecklaceIndex_makeup(int value) { NecklaceIndex_makeup = value; }

private:
    GameData();

    engine::RenderTexture* MakeUpRender = nullptr;
    int HairIndex = 0;
    int ShoesIndex = 0;
    int NecklaceIndex = 0;
    int earringIndex = 0;
    int DressIndex = 0;
    int ShangyiIndex = 0;
    int KuziIndex = 0;
    int ShouchiIndex = 0;
    std::string appname;
    std::string apppicname;
    std::string appurl;
    std::string bannerid;
    std::string amobid;
    std::string cbid;
    std::string cbsig;
    std::string mobilecoreid;
    std::string UACode;
    int HairIndex_makeup = 0;
    int EarringIndex_makeup = 0;
    int NecklaceIndex_makeup = 0;
};
