#Seeded monkey runs and crash torture of the whole game, from the title on
#(docs / robustness.md).
ft_test_binary(robustness ROOTS ft_root_startup)
