# Read by CTest once the tests of the programs are listed. The longest of them, with about the seconds each takes under
# the sanitizers, so that a first run, which has no timings of its own yet, starts them first instead of at the end.
# A name that no longer names a test is passed over.
set(long_tests
    "app/TwoWeeks/HonestTraffic.EveryRequestOfTheDaysIsTaken/Days7To9" 75
    "app/TwoWeeks/HonestTraffic.EveryRequestOfTheDaysIsTaken/Days10To12" 70
    "app/TwoWeeks/HonestTraffic.EveryRequestOfTheDaysIsTaken/Days4To6" 60
    "app/TwoWeeks/HonestTraffic.EveryRequestOfTheDaysIsTaken/Days1To3" 50
    "app/TwoWeeks/HonestTraffic.EveryRequestOfTheDaysIsTaken/Days13To14" 50
    "app/KeptFormats.TheSyncRecordKeepsOnlyWhatTheGameReadsWhole" 30
    "app/Campaign/RestoredTown.StaysPlayable/ToTheEnd" 25
    "app/Campaign/RestoredTown.StaysPlayable/FromHouse30" 20
    "app/Campaign/RestoredTown.StaysPlayable/FromHouse40" 20
    "app/Campaign.HalfwayThroughTheSecondTownThePlayerSailsHomeForAVisitAndBack" 20
    "services/RequestCostTest.HonestPlayersAreAnsweredAtOnceWhateverAnotherClientSends" 18
    "app/Campaign/RestoredTown.StaysPlayable/FromHouse35" 17
    "legacy_game/OlderClientSync.TwoDevicesStayInStepThroughTheServerAcrossKills" 16
    "services/CollectorsTest.LogsAndAnalyticsKeepTheNewestWithinTheirBound" 16
    "app/ClockJumps.NothingIsGrantedTwiceAndNothingIsLostWhileThePlayerMovesTheDeviceClock" 15
    "app/ServicesAtFault/EachFault.ThePlayerPlaysOnThroughItAndTheGameCatchesUpWhenTheServicesReturn/SlowerThanAnyWait" 14
    "app/DamagedReplies/DamagedReplies.NeverBringAnImpossibleValueNorLoseOrDoubleAnItem/0" 13
    "app/DamagedReplies/DamagedReplies.NeverBringAnImpossibleValueNorLoseOrDoubleAnItem/1" 13
    "app/Campaign/RestoredTown.StaysPlayable/OnToTheFerry" 12
    "legacy_game/OlderClient/OlderSave.IsConvertedOnTheFirstStartAndPlayedOn/latetown" 12
    "app/ServicesAtFault/EachFault.ThePlayerPlaysOnThroughItAndTheGameCatchesUpWhenTheServicesReturn/Down" 10
    "app/ServicesAtFault/EachFault.ThePlayerPlaysOnThroughItAndTheGameCatchesUpWhenTheServicesReturn/ServerErrorEverywhere" 8
    "app/ServicesAtFault/EachFault.ThePlayerPlaysOnThroughItAndTheGameCatchesUpWhenTheServicesReturn/CutMidAnswer" 8
    "app/ServicesAtFault/EachFault.ThePlayerPlaysOnThroughItAndTheGameCatchesUpWhenTheServicesReturn/NowAndThen" 8
    "app/ServicesAtFault/EachFault.ThePlayerPlaysOnThroughItAndTheGameCatchesUpWhenTheServicesReturn/GarbageEverywhere" 7
    "app/ServicesAtFault/EachFault.ThePlayerPlaysOnThroughItAndTheGameCatchesUpWhenTheServicesReturn/TruncatedEverywhere" 6)

while(long_tests)
    list(POP_FRONT long_tests name seconds)
    set_tests_properties("${name}" PROPERTIES COST ${seconds})
endwhile()

# Tests that time how the services answer an honest player beside a crowd of others: each holds its own bound of a
# second or two, which the work of every other test beside it on the machine would eat into. They run alone, once the
# others are done.
set(alone_tests
    "services/FairGateTest.AnHonestUploadIsReadBesideAddressesThatEachHoldLessAndComeAgain"
    "services/FairGateTest.UploadsBeingSentPastWhatTheGateHoldsAreEachAnswered"
    "services/RequestCostTest.HonestPlayersAreAnsweredAtOnceWhateverAnotherClientSends"
    "services/CollectorsTest.FullBatchesBesideTheLargestRecordLeaveAnHonestPlayerWaitingLittle")
foreach(name IN LISTS alone_tests)
    set_tests_properties("${name}" PROPERTIES RUN_SERIAL TRUE)
endforeach()
